// The operation and parameter entries of sample operations, entry by entry, and the rules that
// hold across all of them.

#include "RegisteredUnits.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::soap;
using kavro::test::dataContract;
using kavro::test::registered;

namespace {

// The part of a ParamEntry the tests compare. The external name is left out because entriesOf
// checks on its own that it is empty.
struct Entry {
    QString parameter;
    QString extraText;
    unsigned flags;
    // Compares member by member, which is what lets whole vectors of entries be compared in one
    // EXPECT_EQ.
    friend bool operator==(const Entry&, const Entry&) = default;
    // GoogleTest finds this by argument-dependent lookup and uses it to print entries when a
    // comparison fails.
    friend void PrintTo(const Entry& e, std::ostream* os)
    {
        *os << e.parameter.toStdString() << " " << e.extraText.toStdString() << " " << e.flags;
    }
};

// Collects the registered entries of one operation in the registry's order. Callers compare the
// whole list, so an extra, missing or reordered entry fails a test just as a wrong one does.
std::vector<Entry> entriesOf(const char* unit, const char* intf, const char* operation)
{
    std::vector<Entry> entries;
    const auto& units = registered();
    for (const ParamEntry& p :
         units.interfaces.paramInfos(units.intf(QString::fromLatin1(unit), QString::fromLatin1(intf)), operation)) {
        EXPECT_TRUE(p.externalName.isEmpty());
        entries.push_back(Entry{p.parameter, p.extraText, p.flags});
    }
    return entries;
}

MethodEntry methodOf(const char* unit, const char* intf, const char* operation)
{
    const auto& units = registered();
    const auto method =
        units.interfaces.methodInfo(units.intf(QString::fromLatin1(unit), QString::fromLatin1(intf)), operation);
    // The failure is recorded but the helper carries on; value_or then supplies a blank entry, so
    // a missing method never leads to reading an empty optional.
    EXPECT_TRUE(method) << operation;
    return method.value_or(MethodEntry{});
}

// Gives the attribute text as the registry stores it: for "urn:a" the result is
// [Namespace="urn:a"], brackets and quotes included.
QString inNamespace(const QString& ns)
{
    return QStringLiteral("[Namespace=\"%1\"]").arg(ns);
}

const QString SgtResult = inNamespace(dataContract("SGT.WebService"));
constexpr unsigned Nillable = flags::Nillable;

// Tells whether the unit lists a piece of metadata as unknown. Tests pair it with an entry's
// absence, to show that the gap is declared and not an oversight. The fragment is decoded as UTF-8
// because some contain accents.
bool noted(const char* unit, const char* fragment)
{
    for (const QString& line : registered().unit(QString::fromLatin1(unit)).unknownMetadata())
        if (line.contains(QString::fromUtf8(fragment)))
            return true;
    return false;
}

} // namespace

TEST(OperationMetadata, ResultElementsOfTheFreightPlatformAndApisulOperations)
{
    // RecebimentoBooking has its method entry here although SerializerTest expects that building a
    // SoapOperation for it throws: having metadata does not make an operation callable.
    for (const auto& [unit, intf, op] :
         {std::tuple{"WSCargas", "ICargas", "AdicionarCarga"}, std::tuple{"WSCargas", "ICargas", "RecebimentoBooking"},
          std::tuple{"WSNFe", "INFe", "EnviarImagemCanhoto"}, std::tuple{"ApisulLog", "ISMP", "InserePontoSMP"}}) {
        const MethodEntry method = methodOf(unit, intf, op);
        // For AdicionarCarga this expects [ReturnName="AdicionarCargaResult"].
        EXPECT_EQ(method.extraText, QStringLiteral("[ReturnName=\"%1Result\"]").arg(QLatin1StringView(op)));
        EXPECT_EQ(method.flags, flags::Optional | flags::Nillable);
        EXPECT_TRUE(method.externalName.isEmpty());
    }
}

TEST(OperationMetadata, AdicionarCargaHasItsContractAndItsResult)
{
    // The result is registered among the parameter entries, under the operation's name followed by
    // Result.
    EXPECT_EQ(entriesOf("WSCargas", "ICargas", "AdicionarCarga"),
              (std::vector<Entry>{
                  {"cargaIntegracao", inNamespace(dataContract("Dominio.ObjetosDeValor.WebService.Carga")), Nillable},
                  {"AdicionarCargaResult", SgtResult, Nillable}}));
}

TEST(OperationMetadata, OperationsWithoutParametersOrWithPlainValuesHaveOnlyTheirResult)
{
    // The expected list has one entry, so a plain value parameter that gained an entry of its own
    // would fail here.
    for (const char* op : {"BuscarCargasPorTransportador", "BuscarCargasAgrupadasAguardandoIntegracao",
                           "BuscarCargasCanceladasPorTransportador", "BuscarCargaPedidoDestinado",
                           "InformarSeparacaoMercadoria", "ConfirmarIntegracaoCargaTransportador"})
        EXPECT_EQ(entriesOf("WSCargas", "ICargas", op),
                  (std::vector<Entry>{{QString::fromLatin1(op) + "Result", SgtResult, Nillable}}))
            << op;
}

TEST(OperationMetadata, AverbarCargaHasItsStringsAndResultButNotTheEnumerationWhoseNamespaceIsUnknown)
{
    // The parameter `forma` is left out of the expected list on purpose; the check after this one
    // requires the unit to report it as unknown.
    EXPECT_EQ(entriesOf("WSCargas", "ICargas", "AverbarCarga"),
              (std::vector<Entry>{{"numeroBooking", "", Nillable},
                                  {"numeroOrgemServico", "", Nillable},
                                  {"AverbarCargaResult", SgtResult, Nillable}}));
    EXPECT_TRUE(noted("WSCargas", "AverbarCarga, parâmetro forma"));
}

TEST(OperationMetadata, EnviarImagemCanhotoHasItsStringsAndItsNullableDate)
{
    // The date's entry looks just like the strings': no namespace text, only the nillable flag.
    EXPECT_EQ(entriesOf("WSNFe", "INFe", "EnviarImagemCanhoto"),
              (std::vector<Entry>{{"latitude", "", Nillable},
                                  {"longitude", "", Nillable},
                                  {"tokenImagem", "", Nillable},
                                  {"dataEntregaNotaCliente", "", Nillable},
                                  {"chaveNFe", "", Nillable},
                                  {"cnpjCpfEmissor", "", Nillable},
                                  {"EnviarImagemCanhotoResult", SgtResult, Nillable}}));
}

TEST(OperationMetadata, InserePontoSMPHasItsArrayButNotTheTokenNorTheId)
{
    // Both units have to register the same entry for this operation.
    for (const char* unit : {"ApisulLogProd", "ApisulLog"}) {
        // The token has no entry, and neither has the result, whose gap is looked up in the
        // unknown metadata next.
        EXPECT_EQ(entriesOf(unit, "ISMP", "InserePontoSMP"),
                  (std::vector<Entry>{{"listPontoSMP",
                                       QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"SMPPontoModeloIntegracao\"]")
                                           .arg(dataContract("ApisulLog.Integracao.Modelo")),
                                       Nillable}}))
            << unit;
        EXPECT_TRUE(noted(unit, "InserePontoSMP, resultado InserePontoSMPResult"))
            << "its result model's namespace is unknown";
    }
}

TEST(OperationMetadata, ExecuteOfPamCardFollowsItsOwnRules)
{
    // Unlike the operations above, the result element is called "return" and not executeResult,
    // and the flags have Unqualified where the others have Nillable.
    const MethodEntry method = methodOf("WS_PamCard", "WSTransacional", "execute");
    EXPECT_EQ(method.extraText, "[ReturnName=\"return\"]");
    EXPECT_EQ(method.flags, flags::Optional | flags::Unqualified);
    // The result entry names the array's items "fields". SerializerTest checks the visible effect
    // of the flags: elements below execute carry no namespace.
    EXPECT_EQ(entriesOf("WS_PamCard", "WSTransacional", "execute"),
              (std::vector<Entry>{{"arg0", "", flags::Unqualified},
                                  {"return", "[ArrayItemName=\"fields\"]", flags::Unqualified}}));
}

TEST(OperationMetadata, NullableValuesHaveEntriesOnlyWhereTheServiceSaysSo)
{
    // Only the first entry is compared, and front() needs a list that is not empty.
    EXPECT_EQ(entriesOf("WSCargas", "ICargas", "BuscarCargasPorTransportadorV2").front(),
              (Entry{"naoRetornarCargasComplementares", "", Nillable}));
    const auto atualizar = entriesOf("WSCargas", "ICargas", "AtualizarFaixaTemperatura");
    EXPECT_EQ(atualizar,
              (std::vector<Entry>{{"faixaInicial", "", Nillable},
                                  {"faixaFinal", "", Nillable},
                                  {"AtualizarFaixaTemperaturaResult", SgtResult, Nillable}}));
    // Just the strings and the result are expected, so an entry for another parameter of this
    // operation would fail the comparison.
    EXPECT_EQ(entriesOf("WSCargas", "ICargas", "CriarFaixaTemperatura"),
              (std::vector<Entry>{{"codigoIntegracao", "", Nillable},
                                  {"descricao", "", Nillable},
                                  {"CriarFaixaTemperaturaResult", SgtResult, Nillable}}));
}

TEST(OperationMetadata, RawBodiesAreTheOnlyRegisteredEntriesWithoutFlags)
{
    // This is the one sample whose expected flags are 0; the loop below then looks at the entries
    // with no flags across all interfaces.
    EXPECT_EQ(entriesOf("WSNFe", "INFe", "EnviarArquivoXMLNFe").front(),
              (Entry{"arquivo", inNamespace("http://schemas.microsoft.com/Message"), 0}));
    const auto& units = registered();
    for (const InterfaceEntry& intf : units.interfaces.interfaces()) {
        for (const ParamEntry& p : units.interfaces.paramInfos(*intf.intf)) {
            if (p.flags != 0)
                continue;
            // An entry holds only names, so the operation and then the parameter are looked up in
            // the interface to reach the declared type. The ASSERTs guard the pointer and the
            // iterator that the following lines dereference.
            const Operation* op = intf.intf->operation(p.operation);
            ASSERT_NE(op, nullptr);
            const auto param = std::find_if(op->parameters.begin(), op->parameters.end(),
                                            [&](const Parameter& candidate) { return candidate.name == p.parameter; });
            ASSERT_NE(param, op->parameters.end());
            // Enumerations are accepted beside StreamBody, so an entry without flags may be of
            // either kind.
            EXPECT_TRUE(param->type->name() == u"StreamBody" || param->type->kind() == TypeKind::Enumeration)
                << p.operation.toStdString() << "." << p.parameter.toStdString();
        }
    }
}

TEST(OperationMetadata, ArrayParametersCarryTheirItemNames)
{
    // Keyed by parameter name alone: a name that appears in several operations or interfaces must
    // have the same item name in each.
    const std::map<QString, QString> itemNames = {
        {"postagensCorreios", "PostagemCorreios"},
        {"ProtocoloCargas", "int"},
        {"protocolos", "Protocolos"},
        {"TokensXMLNotasFiscais", "TokenNF"},
        {"notasFiscais", "NotaFiscal"},
        {"listaLacres", "string"},
        {"listaChaves", "string"},
        {"numerosCarga", "string"},
        {"chavesCTe", "string"},
        {"listaNotasFiscaisChaves", "NotaFiscalChave"},
        {"Ctes", "CTe"},
        {"TokensXMLCtes", "TokenCte"},
        {"listPontoSMP", "SMPPontoModeloIntegracao"},
    };
    std::set<QString> seen;
    const auto& units = registered();
    for (const InterfaceEntry& intf : units.interfaces.interfaces()) {
        for (const ParamEntry& p : units.interfaces.paramInfos(*intf.intf)) {
            const auto item = attributeValue(p.extraText, u"ArrayItemName");
            // WSTransacional is skipped because its array entry belongs to the result and is
            // flagged Unqualified, which the flag check below would refuse. Its values are checked
            // in the test of execute.
            if (!item || intf.intf->name() == u"WSTransacional")
                continue;
            // An array parameter missing from the table stops the test here, before at() would
            // throw on the unknown key.
            ASSERT_TRUE(itemNames.contains(p.parameter)) << p.parameter.toStdString();
            EXPECT_EQ(*item, itemNames.at(p.parameter)) << p.parameter.toStdString();
            EXPECT_EQ(p.flags, Nillable);
            seen.insert(p.parameter);
        }
    }
    // Only names found in the table get into `seen`, so equal sizes mean that each row was met at
    // least once and no row is stale.
    EXPECT_EQ(seen.size(), itemNames.size());
}

TEST(OperationMetadata, OtherBindingsRegisterNoOperationMetadata)
{
    const auto& units = registered();
    for (const InterfaceEntry& intf : units.interfaces.interfaces()) {
        // The interfaces that may register operation metadata. One that starts to do so has to be
        // added here, otherwise the two checks below fail for it.
        const QStringList withMetadata{"ICargas", "INFe", "ICTe", "IMDFe", "ISMP", "WSTransacional"};
        if (withMetadata.contains(intf.intf->name()))
            continue;
        EXPECT_TRUE(units.interfaces.methodInfos(*intf.intf).empty()) << intf.intf->name().toStdString();
        EXPECT_TRUE(units.interfaces.paramInfos(*intf.intf).empty()) << intf.intf->name().toStdString();
    }
}
