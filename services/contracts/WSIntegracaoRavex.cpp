/*
 * Registers the Ravex trip service's contract classes, arrays and three interfaces, all from
 * within one constructor. Small lambdas wrap the declare calls and hand back references, so a
 * contract can be passed on as a member or array item of a later one; inner contracts therefore
 * come first. Operations refer to the same types by class name, as text, so a class name and its
 * uses in the operation tables must change together. The SOAP table is built once, and the HTTP
 * lists take their parameter names from it.
 */
#include "WSIntegracaoRavex.h"

namespace kavro::contracts {

using namespace soap;

// The order of steps is contracts, arrays, the SOAP table, the HTTP lists, then the interfaces.
// The lambdas capture locals by reference, which holds because they are used only inside this
// constructor.
WSIntegracaoRavex::WSIntegracaoRavex(const ServiceNamespaces& namespaces) : ContractUnit("WSIntegracaoRavex")
{
    // Every Ravex type lives in the service's own namespace. Members keep the service's order;
    // values it requires carry no flag word, nullable decimals are nillable, strings and
    // contracts optional.
    const QString ns = namespaces.ravex;
    // The return type is spelled out here and in the lambdas below because a deduced one would
    // drop the reference, and nested contracts must point at the declared class itself, not at a
    // copy.
    const auto contract = [&](const char* name, std::vector<Member> members) -> const ContractClass& {
        return declareClass({.name = name, .xmlNamespace = ns, .members = std::move(members)});
    };
    // A type class named after its XML name with a "2", and its element class under the plain name.
    const auto pair = [&](const char* xmlName, std::vector<Member> members) -> const ContractClass& {
        // For "Retorno" this declares class Retorno2 with the XML name Retorno, then the element
        // class Retorno on top of it. SOAP operations name the first and HTTP operations the
        // second, while the XML name is the same for both.
        const ContractClass& typeClass = declareClass({.name = QString::fromLatin1(xmlName) + u'2',
                                                       .xmlName = xmlName,
                                                       .xmlNamespace = ns,
                                                       .members = std::move(members)});
        // Needs the type class as its argument, so it can only follow that declaration.
        declareElement(xmlName, typeClass);
        // Callers get the class with the "2", not the element class. A later arrayOf on it would
        // put that "2" into the array's XML name.
        return typeClass;
    };
    // A contract of which only some members are known.
    const auto unlisted = [&](const char* name, std::vector<Member> knownMembers = {}) -> const ContractClass& {
        // membersKnown = false marks the member list as incomplete, so an empty or short list here
        // is not a statement that the contract has no other members.
        return declareClass(
            {.name = name, .xmlNamespace = ns, .members = std::move(knownMembers), .membersKnown = false});
    };
    // The optional second argument changes only the name the array is registered under; the XML
    // name is still derived from the item. Each call declares an array, so a second array for the
    // same item needs a name of its own.
    const auto arrayOf = [&](const ContractClass& item, QString name = {}) -> const ArrayType& {
        // Built from the item's class name, so an item called CoordenadaRoteiro gives
        // ArrayOfCoordenadaRoteiro.
        const QString xmlName = QStringLiteral("ArrayOf") + item.name();
        return declareArray(name.isEmpty() ? xmlName : name, ns, item, xmlName);
    };
    // Members take these type objects, whereas the operation tables further down name the same
    // types by text, such as "string" and "int".
    const BuiltinType& string = xs::String();
    const BuiltinType& integer = xs::Int();
    const BuiltinType& decimal = xs::Decimal();
    const BuiltinType& dateTime = xs::DateTime();

    // The common answer of the import and cancel operations, as Retorno2 over SOAP and Retorno
    // over HTTP. The result of pair is dropped here because operations find the classes by name.
    pair("Retorno", {req("Id", integer), opt("Mensagem", string), opt("Identificador", string)});
    // Shared by RetornarStatusVeiculo and ConsultarPlacaDisponivel. CodigoStatus is the one
    // required member, so the plate and the status text may both be absent.
    pair("StatusVeiculo", {opt("Placa", string), opt("Status", string), req("CodigoStatus", integer)});
    pair("sgrCancelaProgramacaoResult", {req("Codigo", integer), opt("Mensagem", string)});

    // The tabular results: an embedded schema, referred to as XML Schema's global element.
    const ContractClass& dataset = contract("ReturnDataset", {member("schema", xs::XmlDocument(), flags::Reference)});
    // A second class with the same XML name and the same single member as the one above. The names
    // must differ because both are registered in this unit; the edit result uses this one and the
    // add result the other.
    const ContractClass& dataset2 = declareClass({.name = "ReturnDataset2",
                                                  .xmlName = "ReturnDataset",
                                                  .xmlNamespace = ns,
                                                  .members = {member("schema", xs::XmlDocument(), flags::Reference)}});
    // Answers both sgrImportarProgramacao and sgrAdicionarProgramacao, so a change to it affects
    // two operations.
    contract("sgrAdicionarProgramacaoResult",
             {req("ReturnID", integer), opt("ReturnDescription", string), opt("ReturnDataset", dataset)});
    contract("sgrEditarProgramacaoResult",
             {req("ReturnID", integer), opt("ReturnDescription", string), opt("ReturnDataset", dataset2)});

    // Declared without members, only so that the array in the next contract has an item class to
    // refer to.
    const ContractClass& table1 = unlisted("Table1");
    // The last argument names the array's items: the member is Table and each item inside it is
    // Table1. This contract also shares its name with an operation, which is a separate entry in
    // the table below.
    const ContractClass& reservas = contract("sgrRetornaReservasCliente", {opt("Table", arrayOf(table1), "Table1")});
    // Wraps the contract above in one more level: result, sgrRetornaReservasCliente, Table, then
    // the Table1 items.
    pair("sgrRetornaReservasClienteResult", {opt("sgrRetornaReservasCliente", reservas)});

    // Declared ahead of programacao, whose destinatarios array needs this class. dtPrevChegada is
    // the only required member.
    const ContractClass& destinatario = contract(
        "DestinatarioProgramacao",
        {opt("nrCGCCPFLocalDescarga", string), opt("dsCliDestino", string), opt("cdCidDestino", string),
         req("dtPrevChegada", dateTime), opt("cdProdutoDestinatario", string), nil("vlProdutoDestinatario", decimal),
         opt("nrControleProgramacao1", string), opt("Observacao", string), opt("flTrocaNota", string)});
    // The parameter of the import, add and edit operations for schedules. All three dates are
    // required, dtConfirmacao included, while the weight is nillable and the texts are optional.
    contract("programacao",
             {opt("nrProgramacao", string), opt("cdProduto", string), nil("vlPeso", decimal),
              opt("cdTipoCarga", string), opt("nrCGCCPFLocalCarregamento", string), req("dtPrevIniCarreg", dateTime),
              req("dtPrevFimCarreg", dateTime), req("dtConfirmacao", dateTime),
              opt("destinatarios", arrayOf(destinatario), "DestinatarioProgramacao")});

    // One contract for four operations: ImportarVendedor, ImportarGerente, ImportarSupervisor and
    // ImportarPromotor differ only in the parameter name they give it. Every member is optional.
    // ImportarMotorista does not use it and has the Motorista contract instead.
    contract("Pessoa", {opt("Cargo", string), opt("Celular", string), opt("Codigo", string), opt("Email", string),
                        opt("Fone", string), opt("Nome", string)});
    contract("Produto", {opt("Codigo", string), opt("Descricao", string), nil("Peso", decimal), nil("Cubagem", decimal),
                         nil("Valor", decimal), opt("Unidade", string), req("Status", integer)});
    // The coordinates are the only required members. They are plain decimals, unlike the nillable
    // ones of Produto, so they have no way to say "no value".
    contract("Cliente",
             {req("Latitude", decimal), req("Longitude", decimal), opt("Nome", string), opt("Cidade", string),
              opt("Codigo", string), opt("Endereco", string), opt("Email", string), opt("Telefone", string),
              opt("Cep", string), opt("Bairro", string)});
    const ContractClass& indicadores = contract(
        "Indicadores", {req("TripId", integer), req("EfetividadeNF", decimal), req("Devolucao", decimal),
                        req("Reentrega", decimal), req("ViagensAprovadasFrio", decimal), req("Homologacao", decimal),
                        req("Largada", decimal), opt("Motivo", string)});
    // The reference is not kept because ConsultaIndicadores names ArrayOfIndicadores by text. That
    // operation is only in the SOAP table, so one array without a "2" twin is enough.
    arrayOf(indicadores);
    const ContractClass& coordenada =
        contract("CoordenadaRoteiro", {req("Latitude", decimal), req("Longitude", decimal), req("Orderm", integer)});
    contract("RoteiroViagem",
             {opt("Identificador", string), opt("Placa", string),
              opt("Coordenadas", arrayOf(coordenada), "CoordenadaRoteiro"), opt("Observacoes", string)});
    const ContractClass& notaEntregue = contract(
        "NotaEntregue", {opt("Identificador", string), req("IdViagem", integer), opt("Placa", string),
                         opt("NotaFiscal", string), req("Serie", integer), req("InicioEntrega", dateTime),
                         req("ConclusaoEntrega", dateTime), req("EntregaManual", xs::Boolean()),
                         req("IdOperador", integer), opt("Operador", string)});
    // The quantity, value, weights and volume are nillable and the texts optional, so no member of
    // a returned item is required.
    const ContractClass& itemDevolucao =
        contract("ItemDevolucao",
                 {opt("Codigo", string), nil("QtdeDevolvida", decimal), nil("ValorDevolvido", decimal),
                  nil("PesoBrutoDevolvido", decimal), nil("PesoLiquidoDevolvido", decimal),
                  nil("CubagemDevolida", decimal), opt("NFDevolucao", string), opt("SerieNFDevolucao", string)});
    // The reference is kept because the loop further down builds two arrays from it. Its own
    // ItensDevolvidos array is separate from those and exists under a single name.
    const ContractClass& retornoDevolucao = contract(
        "RetornoDevolucao",
        {req("TipoRetorno", integer), opt("SenhaControle", string), opt("CodigoMotivo", string), opt("Motivo", string),
         opt("NumeroViagem", string), opt("CNPJUnidade", string), opt("NumeroNF", string), opt("Placa", string),
         req("IdViagem", integer), opt("ItensDevolvidos", arrayOf(itemDevolucao), "ItemDevolucao")});

    // The larger contracts; of their members only the arrays are known. Three of those arrays
    // have no item name registered.
    const ContractClass& item = unlisted("Item");
    // The nested arrays are built from the inside out: Item, NotaFiscal, Entrega, then Viagem.
    // Each level needs the reference returned by the one before, so these lines cannot be
    // reordered.
    const ContractClass& notaFiscal = unlisted("NotaFiscal", {opt("Itens", arrayOf(item))});
    const ContractClass& entrega = unlisted("Entrega", {opt("NotasFiscais", arrayOf(notaFiscal))});
    unlisted("Viagem", {opt("Entregas", arrayOf(entrega))});
    const ContractClass& entregaPlanejada = unlisted("EntregaPlanejada");
    // The member is called Entregas as in Viagem, but it holds EntregaPlanejada items under a
    // different array type, and here the item name is given.
    unlisted("ViagemPlanejada", {opt("Entregas", arrayOf(entregaPlanejada), "EntregaPlanejada")});
    // Declared without members so that the name used by ImportarMotorista's parameter exists;
    // Transportadora below serves ImportarTransportadora in the same way.
    unlisted("Motorista");
    unlisted("Transportadora");
    const ContractClass& itemAnomalia = unlisted("ItemAnomalia");
    const ContractClass& anomalia =
        unlisted("Anomalia", {opt("ItensDevolvidos", arrayOf(itemAnomalia), "ItemAnomalia")});

    // The results of the two kinds of binding: the SOAP binding's carry a "2".
    for (const ContractClass* listed : {&retornoDevolucao, &anomalia, &notaEntregue}) {
        // For RetornoDevolucao the two calls register ArrayOfRetornoDevolucao and
        // ArrayOfRetornoDevolucao2, both with the XML name ArrayOfRetornoDevolucao. The loop holds
        // pointers to classes declared earlier, so it relies on those references staying valid
        // while more types are added.
        arrayOf(*listed);
        arrayOf(*listed, QStringLiteral("ArrayOf") + listed->name() + u'2');
    }

    // Each entry gives the operation name, its parameters as name and type name, and the result
    // class; GravarLog names no result. Results made by pair or by the loop above carry the "2"
    // here. Renaming a parameter here also renames it in the HTTP lists, which copy the names from
    // this table.
    const std::vector<Operation> soapOperations = {
        operation("sgrImportarProgramacao",
                  {{"Login", "string"}, {"Senha", "string"}, {"CNPJUnidade", "string"}, {"IdUnidade", "int"},
                   {"programacao", "programacao"}},
                  "sgrAdicionarProgramacaoResult"),
        operation("sgrAdicionarProgramacao",
                  {{"Login", "string"}, {"Senha", "string"}, {"CNPJUnidade", "string"}, {"IdUnidade", "int"},
                   {"programacao", "programacao"}},
                  "sgrAdicionarProgramacaoResult"),
        operation("sgrCancelaProgramacao",
                  {{"Login", "string"}, {"Senha", "string"}, {"CNPJUnidade", "string"}, {"IdUnidade", "int"},
                   {"cdProgramacao", "string"}, {"cdMotivoCancelaProg", "string"}, {"dsDetalhamentoCancela", "string"},
                   {"dsEmail", "string"}},
                  "sgrCancelaProgramacaoResult2"),
        operation("sgrEditarProgramacao",
                  {{"Login", "string"}, {"Senha", "string"}, {"CNPJUnidade", "string"}, {"IdUnidade", "int"},
                   {"programacao", "programacao"}},
                  "sgrEditarProgramacaoResult"),
        operation("sgrRetornaReservasCliente",
                  {{"Login", "string"}, {"Senha", "string"}, {"CNPJUnidade", "string"}, {"IdUnidade", "int"},
                   {"dtInicial", "dateTime"}, {"dtFinal", "dateTime"}},
                  "sgrRetornaReservasClienteResult2"),
        operation("Autenticar", {{"Login", "string"}, {"Senha", "string"}}, "Retorno2"),
        operation("ImportarViagem", {{"Login", "string"}, {"Senha", "string"}, {"Viagem", "Viagem"}}, "Retorno2"),
        operation("ImportarVendedor", {{"Login", "string"}, {"Senha", "string"}, {"Vendedor", "Pessoa"}}, "Retorno2"),
        operation("ImportarGerente", {{"Login", "string"}, {"Senha", "string"}, {"Gerente", "Pessoa"}}, "Retorno2"),
        operation("ImportarSupervisor",
                  {{"Login", "string"}, {"Senha", "string"}, {"Supervisor", "Pessoa"}},
                  "Retorno2"),
        operation("ImportarPromotor", {{"Login", "string"}, {"Senha", "string"}, {"Promotor", "Pessoa"}}, "Retorno2"),
        operation("ImportarMotorista",
                  {{"Login", "string"}, {"Senha", "string"}, {"Motorista", "Motorista"}},
                  "Retorno2"),
        operation("GravarLog", {{"Login", "string"}, {"Senha", "string"}, {"Texto", "string"}, {"Arquivo", "string"}}),
        operation("ImportarCliente", {{"Login", "string"}, {"Senha", "string"}, {"Cliente", "Cliente"}}, "Retorno2"),
        operation("ImportarTransportadora",
                  {{"Login", "string"}, {"Senha", "string"}, {"Transportadora", "Transportadora"}},
                  "Retorno2"),
        operation("ImportarProduto", {{"Login", "string"}, {"Senha", "string"}, {"Produto", "Produto"}}, "Retorno2"),
        operation("RetornarViagemDevolucao",
                  {{"Login", "string"}, {"Senha", "string"}, {"CNPJEmissor", "string"}, {"viagemFechadas", "boolean"},
                   {"viagensCanceladas", "boolean"}, {"periodoHoras", "int"}},
                  "ArrayOfRetornoDevolucao2"),
        operation("CancelarViagem",
                  {{"Login", "string"}, {"Senha", "string"}, {"IdViagem", "int"}, {"Identificador", "string"},
                   {"Cnpj", "string"}, {"Anomalia", "string"}},
                  "Retorno2"),
        operation("ConsultaIndicadores",
                  {{"Login", "string"}, {"Senha", "string"}, {"IdUnidade", "int"}, {"TipoRetorno", "string"},
                   {"CNPJTransportadora", "string"}, {"InicioPeriodo", "dateTime"}, {"FimPeriodo", "dateTime"}},
                  "ArrayOfIndicadores"),
        operation("ImportarRoteiroViagem",
                  {{"Login", "string"}, {"Senha", "string"}, {"Roteiro", "RoteiroViagem"}},
                  "Retorno2"),
        operation("RetornarAnomalias",
                  {{"Login", "string"}, {"Senha", "string"}, {"CNPJEmissor", "string"}, {"viagemFechadas", "boolean"},
                   {"viagensCanceladas", "boolean"}, {"periodoHoras", "int"}},
                  "ArrayOfAnomalia2"),
        operation("RetornarNFsEntregues",
                  {{"Login", "string"}, {"Senha", "string"}, {"CNPJEmissor", "string"}, {"viagemFechadas", "boolean"},
                   {"periodoHoras", "int"}},
                  "ArrayOfNotaEntregue2"),
        operation("RetornarStatusVeiculo",
                  {{"Login", "string"}, {"Senha", "string"}, {"Placa", "string"}},
                  "StatusVeiculo2"),
        operation("ConsultarPlacaDisponivel",
                  {{"Login", "string"}, {"Senha", "string"}, {"Placa", "string"}},
                  "StatusVeiculo2"),
        operation("ImportarViagemFaturada",
                  {{"Login", "string"}, {"Senha", "string"}, {"Viagem", "Viagem"}},
                  "Retorno2"),
        operation("ImportarViagemPlanejada",
                  {{"Login", "string"}, {"Senha", "string"}, {"ViagemPlanejada", "ViagemPlanejada"}},
                  "Retorno2"),
        operation("CancelarViagemPlanejada",
                  {{"Login", "string"}, {"Senha", "string"}, {"IdViagem", "int"}, {"Identificador", "string"},
                   {"Anomalia", "string"}},
                  "Retorno2"),
    };
    // The plain HTTP bindings carry the operations that take no contract, every parameter as
    // text, and answer with the classes without the number.
    const auto textParameters = [&](QStringView operationName, QString result) {
        // Keeps the names and order of the SOAP parameters but replaces their types. For
        // sgrCancelaProgramacao the eight names stay as they are and IdUnidade turns from int into
        // string.
        std::vector<ParamDescription> parameters;
        // Goes through the whole table without stopping at a match. A name that is not found
        // yields an operation with no parameters and no error, so the names in the list below must
        // match the table exactly.
        for (const Operation& op : soapOperations)
            if (op.name == operationName)
                for (const Parameter& p : op.parameters)
                    parameters.push_back(ParamDescription{p.name, QStringLiteral("string")});
        return operation(operationName.toString(), std::move(parameters), std::move(result));
    };
    // A lambda, so that each of the two HTTP interfaces gets a freshly built list of the same
    // eleven operations. An operation added to the SOAP table does not appear here by itself.
    const auto httpOperations = [&] {
        return std::vector<Operation>{
            textParameters(u"sgrCancelaProgramacao", "sgrCancelaProgramacaoResult"),
            textParameters(u"sgrRetornaReservasCliente", "sgrRetornaReservasClienteResult"),
            textParameters(u"Autenticar", "Retorno"),
            textParameters(u"GravarLog", {}),
            textParameters(u"RetornarViagemDevolucao", "ArrayOfRetornoDevolucao"),
            textParameters(u"CancelarViagem", "Retorno"),
            textParameters(u"RetornarAnomalias", "ArrayOfAnomalia"),
            textParameters(u"RetornarNFsEntregues", "ArrayOfNotaEntregue"),
            textParameters(u"RetornarStatusVeiculo", "StatusVeiculo"),
            textParameters(u"ConsultarPlacaDisponivel", "StatusVeiculo"),
            textParameters(u"CancelarViagemPlanejada", "Retorno"),
        };
    };

    // The text after the encoding is the namespace, a slash and the %operationName% placeholder.
    // The HTTP interfaces leave it empty and pass false where this one passes true.
    declareInterface({"SiviraFullWebServiceSoap", QUuid("{E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99}"), ns, "utf-8",
                      ns + QStringLiteral("/%operationName%"), true, soapOperations});
    declareInterface({"SiviraFullWebServiceHttpGet", QUuid("{B967EE7D-5068-8102-A688-E873E4CF59D9}"), ns, "utf-8", {},
                      false, httpOperations()});
    // Same operations as the HttpGet interface; only the name and the identifier differ.
    declareInterface({"SiviraFullWebServiceHttpPost", QUuid("{6C49A10C-1583-6431-6EDC-3E776CC236E0}"), ns, "utf-8", {},
                      false, httpOperations()});
}

} // namespace kavro::contracts
