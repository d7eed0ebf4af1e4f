// The payments library as its callers meet it: linked as a shared library, through its one
// public header, with the field map built when it was loaded.
#include "support/QtPrinters.h"

#include <kavro/payments/Payments.h>

#include <gtest/gtest.h>

using namespace kavro::payments;
using enum kavro::payments::TJSONTipoCampo;

namespace {

// One expected entry of a field list, at a fixed position. An empty coluna or campoApi is itself
// an expectation: the entry must have no such name.
struct Entrada {
    int indice;
    const char* chave;
    const char* coluna;
    TJSONTipoCampo tipo;
    const char* campoApi;
};

// Checks one entry in full. It returns void because the ASSERT macros leave a function with a
// plain return, and that return ends only this call, so the calling test goes on to its next
// entry.
void Conferir(const TListaCampos* lista, const char* nomeLista, const Entrada& e)
{
    // Has to come before any access by index, so that a list that is too short gives a failure
    // message and not a read past its end.
    ASSERT_LT(e.indice, lista->Count()) << nomeLista;
    const TDeDadosParaJSON* o = lista->Objects(e.indice);
    // Builds a label such as "ListaCamposTitulo[22]", since the loops would otherwise report
    // failures without saying which entry was wrong.
    const std::string onde = std::string(nomeLista) + "[" + std::to_string(e.indice) + "]";
    EXPECT_EQ(lista->Strings(e.indice), QString::fromUtf8(e.chave)) << onde;
    EXPECT_EQ(o->NomeColunaDataSet(), QString::fromUtf8(e.coluna)) << onde;
    EXPECT_EQ(o->TipoDoCampoJSON(), e.tipo) << onde;
    EXPECT_EQ(o->NomeColunaAPI(), QString::fromUtf8(e.campoApi)) << onde;
}

} // namespace

TEST(BibliotecaPagamentos, SlipFieldListHasEveryEntryInItsOrder)
{
    const TListaCampos* titulo = ListaCamposTitulo();
    ASSERT_NE(titulo, nullptr) << "built when the library was loaded";
    // Fixes the valid positions at 0 to 58; the last one, hibrido, is among the entries checked
    // below.
    EXPECT_EQ(titulo->Count(), 59);
    // Four entries with a column, the first and last among them, and then the 26 without one.
    // Names are compared with their case, so "titulocodprotesto" must stay in lower case although
    // its neighbours are not.
    const Entrada entradas[] = {
        {0, "LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", tpString, "TituloLocalPagamento"},
        {22, "VALOR", "VALOR", tpMoney, "TituloValor"},
        {37, "CODIGO_PROTESTO", "CODIGO_PROTESTO", tpString, "titulocodprotesto"},
        {58, "hibrido", "hibrido", tpBoolean, "hibrido"},
        // Every field without a column.
        {25, "", "", tpString, "TituloCodDesconto"},
        {28, "", "", tpString, "TituloCodDesconto2"},
        {29, "", "", tpString, "TituloDataDesconto2"},
        {30, "", "", tpString, "TituloValorDescontoTaxa2"},
        {31, "", "", tpString, "TituloCodigoJuros"},
        {32, "", "", tpString, "TituloDataJuros"},
        {33, "", "", tpString, "TituloValorJuros"},
        {39, "", "", tpString, "TituloCodBaixaDevolucao"},
        {40, "", "", tpString, "TituloPrazoBaixa"},
        {41, "", "", tpString, "TituloSacadorAvalista"},
        {42, "", "", tpString, "TituloSacadorAvalistaEndereco"},
        {43, "", "", tpString, "TituloSacadorAvalistaCidade"},
        {44, "", "", tpString, "TituloSacadorAvalistaCEP"},
        {45, "", "", tpString, "TituloSacadorAvalistaUF"},
        {46, "", "", tpString, "TituloInscricaoSacadorAvalista"},
        {47, "", "", tpString, "TituloEmissaoBoleto"},
        {48, "", "", tpString, "TituloCategoria"},
        {49, "", "", tpString, "TituloPostagemBoleto"},
        {50, "", "", tpString, "TituloCodEmissaoBloqueto"},
        {51, "", "", tpString, "TituloOutrosAcrescimos"},
        {52, "", "", tpString, "TituloInformacoesAdicionais"},
        {53, "", "", tpString, "TituloInstrucoes"},
        {54, "", "", tpString, "TituloParcela"},
        {55, "", "", tpString, "TituloVariacaoCarteira"},
        {56, "", "", tpString, "TituloCodigoReferencia"},
        {57, "", "", tpString, "TituloTipoCobranca"},
    };
    for (const Entrada& e : entradas)
        Conferir(titulo, "ListaCamposTitulo", e);
    int vazias = 0;
    for (int i = 0; i < titulo->Count(); ++i)
        vazias += titulo->Strings(i).isEmpty() ? 1 : 0;
    // Counts over all 59 entries, so an empty key at a position missing from the table above is
    // noticed too: 25, 28 to 33 and 39 to 57 make 26.
    EXPECT_EQ(vazias, 26);

    // Lookups find the first entry of a key, ignoring case as the host's string lists do.
    EXPECT_EQ(titulo->Find(QStringLiteral("VALOR"))->NomeColunaAPI(), QStringLiteral("TituloValor"));
    // A key stored in capitals is found by its lower-case form, at the position checked in the
    // table.
    EXPECT_EQ(titulo->IndexOf(QStringLiteral("valor")), 22);
    EXPECT_EQ(titulo->Find(QStringLiteral("hibrido"))->TipoDoCampoJSON(), tpBoolean);
    // A null string matches an empty key, and of the 26 entries that have one the search returns
    // the first, at 25.
    EXPECT_EQ(titulo->IndexOf(QString()), 25);
    // The search covers keys only. TituloValor is the API name of the entry with key VALOR, so
    // looking for it gives a null pointer that callers have to expect.
    EXPECT_EQ(titulo->Find(QStringLiteral("TituloValor")), nullptr);

    const TListaCampos* impressao = ListaCamposImpressao();
    // Stops the test if the count is wrong, since the entry at 0 is read next.
    ASSERT_EQ(impressao->Count(), 1);
    Conferir(impressao, "ListaCamposImpressao",
             {0, "TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", tpInteger, "TipoImpressao"});
}

TEST(BibliotecaPagamentos, PayeeAccountAndAgreementListsGiveTypesByFieldName)
{
    // Holds one list and its expected fields in order. The position in campos is the position in
    // the library's list, so swapping two fields here or there fails the test.
    struct Lista {
        const char* nome;
        const TListaCampos* lista;
        std::vector<std::pair<const char*, TJSONTipoCampo>> campos;
    };
    const Lista listas[] = {
        {"ListaCamposCedente", ListaCamposCedente(),
         {{"CedenteRazaoSocial", tpString}, {"CedenteNomeFantasia", tpString}, {"CedenteCPFCNPJ", tpString},
          {"CedenteEnderecoLogradouro", tpString}, {"CedenteEnderecoNumero", tpString},
          {"CedenteEnderecoComplemento", tpString}, {"CedenteEnderecoBairro", tpString},
          {"CedenteEnderecoCEP", tpString}, {"CedenteEnderecoCidadeIBGE", tpString}, {"CedenteTelefone", tpString},
          {"CedenteEmail", tpString}}},
        {"ListaCamposConta", ListaCamposConta(),
         {{"ContaCodigoBanco", tpString}, {"ContaAgencia", tpString}, {"ContaAgenciaDV", tpString},
          {"ContaNumero", tpString}, {"ContaNumeroDV", tpString}, {"ContaTipo", tpString},
          {"ContaCodigoBeneficiario", tpString}, {"ContaCodigoEmpresa", tpString}, {"ContaValidacaoAtiva", tpBoolean},
          {"ContaImpressaoAtualizada", tpBoolean}}},
        {"ListaCamposConvenio", ListaCamposConvenio(),
         {{"ConvenioNumero", tpString}, {"ConvenioDescricao", tpString}, {"ConvenioCarteira", tpString},
          {"ConvenioEspecie", tpString}, {"ConvenioPadraoCNAB", tpString}, {"ConvenioReiniciarDiariamente", tpBoolean},
          {"ConvenioNumeroRemessa", tpString}, {"ConvenioUtilizaVan", tpBoolean}, {"Conta", tpInteger},
          {"ConvenioDensidaDeRemessa", tpInteger}, {"ConvenioApiId", tpString}, {"ConvenioApiKey", tpString},
          {"ConvenioApiSecret", tpString}, {"ConvenioEstacao", tpString}, {"ConvenioNossoNumeroBanco", tpBoolean}}},
    };
    for (const Lista& l : listas) {
        ASSERT_NE(l.lista, nullptr) << l.nome;
        // The loop below indexes campos by the library's count, so both sizes must agree before it
        // starts.
        ASSERT_EQ(l.lista->Count(), int(l.campos.size())) << l.nome;
        // The empty strings require that these entries name neither a column nor an API field. For
        // the agreement list at i = 8 this checks the key "Conta" with tpInteger.
        for (int i = 0; i < l.lista->Count(); ++i)
            Conferir(l.lista, l.nome, {i, l.campos[std::size_t(i)].first, "", l.campos[std::size_t(i)].second, ""});
    }
}

TEST(BibliotecaPagamentos, CallersReachTheTitleAndItsOperations)
{
    // Compares the version compiled into the loaded library with the one in the header this test
    // was built against, so a mismatched pair shows up here.
    EXPECT_EQ(QString::fromLatin1(libraryVersion()), QStringLiteral("%1.%2.%3")
                                                         .arg(KAVRO_PAYMENTS_VERSION_MAJOR)
                                                         .arg(KAVRO_PAYMENTS_VERSION_MINOR)
                                                         .arg(KAVRO_PAYMENTS_VERSION_PATCH));
    TTitulo titulo;
    titulo.Conta.CodigoBanco = QStringLiteral("001");
    // The 25 digits that a bank defines for itself in a slip's bar code. They appear in the typed
    // line in groups of 5, 10 and 10, each followed by a check digit.
    titulo.CampoLivre = QStringLiteral("0500940144816060680935031");
    titulo.Vencimento = QDate(2007, 12, 31);
    titulo.ValorDocumento = 1;
    // The last group joins the due date and the amount: 3737 days from the standard's base date,
    // then 0000000100, which is 1.00 in cents. The single 3 before it is the check digit of the
    // whole bar code.
    EXPECT_EQ(titulo.LinhaDigitavel(), QStringLiteral("00190.50095 40144.816069 06809.350314 3 37370000000100"));

    // A title that does not use PIX contacts no PSP; its old result is emptied.
    titulo.QRCodePix().QrCode = QStringLiteral("antigo");
    // Comparing addresses shows that the result is the title's own object and not a copy, so the
    // caller does not own it and sees later changes to it.
    EXPECT_EQ(&GerarCobrancaPix(titulo), &titulo.QRCodePix());
    EXPECT_TRUE(titulo.QRCodePix().QrCode.isEmpty());
    EXPECT_EQ(ConsultarCobrancaImediataTXId(titulo)->RetornoJson, QString());

    // The library's own errors are caught by their type across the library's edge.
    titulo.Vencimento = QDate();
    // Without a valid due date the bar code cannot be built, and the call throws instead of
    // returning a partial code.
    EXPECT_THROW(titulo.CodigoBarras(), EBoletoErro);
    QImage bitmap;
    // Lower-case letters are outside QR's alphanumeric set, so the 150 characters need the larger
    // byte encoding, and the size checked next depends on that.
    QrCodeParaBitmap(QString(150, u'a'), bitmap);
    EXPECT_EQ(bitmap.size(), QSize(47, 47));
}
