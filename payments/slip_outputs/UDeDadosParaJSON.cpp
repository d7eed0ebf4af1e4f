/*
 * Turns five constant tables, which give payload fields a type and, for the title and print
 * fields, a dataset column, into lists that callers look fields up in. CriarListasCampos builds
 * the lists into five owning pointers at file level, and the ListaCampos functions hand out plain
 * pointers to them without building anything. Those functions therefore return null before the
 * first build and again after LiberarListasCampos. A pointer obtained earlier dangles once the
 * lists are freed or built again, so neither step may run while a caller still holds one.
 */
#include <kavro/payments/UDeDadosParaJSON.h>
#include "ListasCampos.h"

namespace kavro::slips {

namespace {

using enum TJSONTipoCampo;

// No lock guards these pointers, so building or freeing the lists must not overlap with reads from
// another thread.
std::unique_ptr<TListaCampos> listaCamposTitulo;
std::unique_ptr<TListaCampos> listaCamposImpressao;
std::unique_ptr<TListaCampos> listaCamposCedente;
std::unique_ptr<TListaCampos> listaCamposConta;
std::unique_ptr<TListaCampos> listaCamposConvenio;

// A field supplied by a column of the host's dataset, keyed by that column; a field without
// a column has an empty key.
struct CampoDeColuna {
    // Points at a string literal, which lives as long as the program, so the tables can be
    // constexpr; QString copies are made only when a list is built.
    const char16_t* coluna;
    TJSONTipoCampo tipo;
    const char16_t* campoApi;
};

// A field keyed by its own name in the payload.
struct CampoPorNome {
    const char16_t* campoApi;
    TJSONTipoCampo tipo;
};

// A row's first name becomes the key in the list and its last name the payload field, so changing
// one does not change the other: VALOR leads to TituloValor, while SacadoTelefone is the same on
// both sides. Only VALOR is typed tpMoney and only hibrido tpBoolean; dates, percentages and day
// counts are all typed as strings.
constexpr CampoDeColuna kCamposTitulo[] = {
    {u"LOCAL_PAGAMENTO", tpString, u"TituloLocalPagamento"},
    {u"CONTA_CORRENTE_DEFAULT", tpString, u"CedenteContaNumero"},
    {u"DIGITO_CONTA_CORRENTE_DEFAULT", tpString, u"CedenteContaNumeroDV"},
    {u"ID_ESPECIE_COBRANCA", tpString, u"CedenteConvenioNumero"},
    {u"CODIGO_BANCO", tpString, u"CedenteContaCodigoBanco"},
    {u"CNPJ_CLIENTE", tpString, u"SacadoCPFCNPJ"},
    {u"EMAIL_FINANCEIRO", tpString, u"SacadoEmail"},
    {u"ENDERECO_NUMERO_PLUGBOLETO", tpString, u"SacadoEnderecoNumero"},
    {u"BAIRRO", tpString, u"SacadoEnderecoBairro"},
    {u"CEP", tpString, u"SacadoEnderecoCep"},
    {u"CIDADE", tpString, u"SacadoEnderecoCidade"},
    {u"COMPLEMENTO_CEDENTE", tpString, u"SacadoEnderecoComplemento"},
    {u"ENDERECO", tpString, u"SacadoEnderecoLogradouro"},
    {u"SacadoEnderecoPais", tpString, u"SacadoEnderecoPais"},
    {u"UF", tpString, u"SacadoEnderecoUf"},
    {u"NOME_CLIENTE", tpString, u"SacadoNome"},
    {u"SacadoTelefone", tpString, u"SacadoTelefone"},
    {u"SacadoCelular", tpString, u"SacadoCelular"},
    {u"DATA_EMISSAO", tpString, u"TituloDataEmissao"},
    {u"DATA_VENCIMENTO", tpString, u"TituloDataVencimento"},
    {u"NUMERO_TITULO_BANCO", tpString, u"TituloNossoNumero"},
    {u"NUMERO_TITULO", tpString, u"TituloNumeroDocumento"},
    {u"VALOR", tpMoney, u"TituloValor"},
    {u"ACEITE_COBRANCA", tpString, u"TituloAceite"},
    {u"TituloDocEspecie", tpString, u"TituloDocEspecie"},
    {u"", tpString, u"TituloCodDesconto"},
    {u"DATA_DESCONTO", tpString, u"TituloDataDesconto"},
    {u"DESCONTO", tpString, u"TituloValorDescontoTaxa"},
    {u"", tpString, u"TituloCodDesconto2"},
    {u"", tpString, u"TituloDataDesconto2"},
    {u"", tpString, u"TituloValorDescontoTaxa2"},
    {u"", tpString, u"TituloCodigoJuros"},
    {u"", tpString, u"TituloDataJuros"},
    {u"", tpString, u"TituloValorJuros"},
    {u"TituloCodigoMulta", tpString, u"TituloCodigoMulta"},
    {u"TituloDataMulta", tpString, u"TituloDataMulta"},
    {u"MULTA", tpString, u"TituloValorMultaTaxa"},
    {u"CODIGO_PROTESTO", tpString, u"titulocodprotesto"},
    {u"DIAS_PROTESTO", tpString, u"TituloPrazoProtesto"},
    {u"", tpString, u"TituloCodBaixaDevolucao"},
    {u"", tpString, u"TituloPrazoBaixa"},
    {u"", tpString, u"TituloSacadorAvalista"},
    {u"", tpString, u"TituloSacadorAvalistaEndereco"},
    {u"", tpString, u"TituloSacadorAvalistaCidade"},
    {u"", tpString, u"TituloSacadorAvalistaCEP"},
    {u"", tpString, u"TituloSacadorAvalistaUF"},
    {u"", tpString, u"TituloInscricaoSacadorAvalista"},
    {u"", tpString, u"TituloEmissaoBoleto"},
    {u"", tpString, u"TituloCategoria"},
    {u"", tpString, u"TituloPostagemBoleto"},
    {u"", tpString, u"TituloCodEmissaoBloqueto"},
    {u"", tpString, u"TituloOutrosAcrescimos"},
    {u"", tpString, u"TituloInformacoesAdicionais"},
    {u"", tpString, u"TituloInstrucoes"},
    {u"", tpString, u"TituloParcela"},
    {u"", tpString, u"TituloVariacaoCarteira"},
    {u"", tpString, u"TituloCodigoReferencia"},
    {u"", tpString, u"TituloTipoCobranca"},
    {u"hibrido", tpBoolean, u"hibrido"},
};

constexpr CampoDeColuna kCamposImpressao[] = {
    {u"TIPO_IMPRESSAO_PLUGBOLETO", tpInteger, u"TipoImpressao"},
};

// Rows stand two to a line here and in the account table; they enter the list from left to right,
// then downwards.
constexpr CampoPorNome kCamposCedente[] = {
    {u"CedenteRazaoSocial", tpString},        {u"CedenteNomeFantasia", tpString},
    {u"CedenteCPFCNPJ", tpString},            {u"CedenteEnderecoLogradouro", tpString},
    {u"CedenteEnderecoNumero", tpString},     {u"CedenteEnderecoComplemento", tpString},
    {u"CedenteEnderecoBairro", tpString},     {u"CedenteEnderecoCEP", tpString},
    {u"CedenteEnderecoCidadeIBGE", tpString}, {u"CedenteTelefone", tpString},
    {u"CedenteEmail", tpString},
};

// Bank, branch and account numbers are typed as strings, a form that can carry leading zeros and
// non-numeric check digits; only the two flags are tpBoolean.
constexpr CampoPorNome kCamposConta[] = {
    {u"ContaCodigoBanco", tpString},        {u"ContaAgencia", tpString},
    {u"ContaAgenciaDV", tpString},          {u"ContaNumero", tpString},
    {u"ContaNumeroDV", tpString},           {u"ContaTipo", tpString},
    {u"ContaCodigoBeneficiario", tpString}, {u"ContaCodigoEmpresa", tpString},
    {u"ContaValidacaoAtiva", tpBoolean},    {u"ContaImpressaoAtualizada", tpBoolean},
};

// The credential fields are names only: their values come from the caller, never from here.
constexpr CampoPorNome kCamposConvenio[] = {
    {u"ConvenioNumero", tpString},
    {u"ConvenioDescricao", tpString},
    {u"ConvenioCarteira", tpString},
    {u"ConvenioEspecie", tpString},
    {u"ConvenioPadraoCNAB", tpString},
    {u"ConvenioReiniciarDiariamente", tpBoolean},
    {u"ConvenioNumeroRemessa", tpString},
    {u"ConvenioUtilizaVan", tpBoolean},
    {u"Conta", tpInteger},
    {u"ConvenioDensidaDeRemessa", tpInteger},
    {u"ConvenioApiId", tpString},
    {u"ConvenioApiKey", tpString},
    {u"ConvenioApiSecret", tpString},
    {u"ConvenioEstacao", tpString},
    {u"ConvenioNossoNumeroBanco", tpBoolean},
};

// Builds a list from a table with columns. Taking the array by reference lets the compiler deduce
// N, so a row added to a table is picked up with no count to update.
template <std::size_t N>
std::unique_ptr<TListaCampos> ListaDeColunas(const CampoDeColuna (&campos)[N])
{
    auto lista = std::make_unique<TListaCampos>();
    for (const CampoDeColuna& c : campos) {
        const QString coluna = QString::fromUtf16(c.coluna);
        // The column is given twice, as the list key and inside the correspondence. The row for
        // VALOR is added under "VALOR" with an object made from "VALOR", "TituloValor" and
        // tpMoney.
        lista->AddObject(coluna, std::make_unique<TDeDadosParaJSON>(coluna, QString::fromUtf16(c.campoApi), c.tipo));
    }
    return lista;
}

// Builds a list from a table without columns. The payload name goes into the list key alone and
// the correspondence gets two empty strings, so code reading these lists must take the name from
// the key. ContaAgencia, for example, is added under "ContaAgencia" with an object that holds only
// tpString as information.
template <std::size_t N>
std::unique_ptr<TListaCampos> ListaPorNome(const CampoPorNome (&campos)[N])
{
    auto lista = std::make_unique<TListaCampos>();
    for (const CampoPorNome& c : campos)
        lista->AddObject(QString::fromUtf16(c.campoApi), std::make_unique<TDeDadosParaJSON>(QString(), QString(), c.tipo));
    return lista;
}

} // namespace

// This and the next four functions lend the list without passing on ownership: the caller must not
// delete it and must allow for null when the lists are not built.
const TListaCampos* ListaCamposTitulo() { return listaCamposTitulo.get(); }
const TListaCampos* ListaCamposImpressao() { return listaCamposImpressao.get(); }
const TListaCampos* ListaCamposCedente() { return listaCamposCedente.get(); }
const TListaCampos* ListaCamposConta() { return listaCamposConta.get(); }
const TListaCampos* ListaCamposConvenio() { return listaCamposConvenio.get(); }

// Each new list is complete before it replaces the pointer's previous one, which is then freed. A
// second call thus leaks nothing, but it invalidates pointers handed out earlier. If building one
// list throws, the lists assigned before it stay in place.
void CriarListasCampos()
{
    listaCamposTitulo = ListaDeColunas(kCamposTitulo);
    listaCamposImpressao = ListaDeColunas(kCamposImpressao);
    listaCamposCedente = ListaPorNome(kCamposCedente);
    listaCamposConta = ListaPorNome(kCamposConta);
    listaCamposConvenio = ListaPorNome(kCamposConvenio);
}

// Resetting a null pointer does nothing, so this may run twice or before any build;
// CriarListasCampos can fill the lists again afterwards.
void LiberarListasCampos()
{
    // Each list owns its correspondences: freeing the list frees them.
    for (auto* lista : {&listaCamposTitulo, &listaCamposImpressao, &listaCamposCedente, &listaCamposConta,
                        &listaCamposConvenio})
        lista->reset();
}

} // namespace kavro::slips
