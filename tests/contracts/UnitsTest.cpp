// The fourteen contract units as registered: the sixteen interfaces, the counts each unit
// reaches beside those of the services, what the two Apisul copies and the freight platform's
// shared types register, and registration at load.

#include "RegisteredUnits.h"

#include "support/QtPrinters.h"

#include <services/contracts/ContractUnits.h>
#include <services/contracts/FreightPlatform.h>

#include <gtest/gtest.h>

#include <QSet>

#include <iomanip>
#include <iostream>

using namespace kavro;
using namespace kavro::soap;
using kavro::test::registered;

namespace {

// Default-constructed, so the rows that use it expect the namespaces a unit gets when nothing is
// configured.
const contracts::ServiceNamespaces Defaults;
const QString Tempuri = QStringLiteral("http://tempuri.org/");

// One row of the table below, filled by position, so the order of the fields must match the rows.
// The action is the registered pattern, with %operationName% still in it, and document says
// whether ioDocument is among the options.
struct ExpectedInterface {
    const char* unit;
    const char* name;
    const char* guid;
    QString ns;
    const char* encoding;
    QString action;
    bool document;
    size_t operations;
};

} // namespace

TEST(ContractUnits, RegisterTheSixteenInterfaces)
{
    // The rows stand in registration order and are compared by index, so a new interface has to be
    // inserted at its own place. The two ISMP rows agree in everything but the unit, so only the
    // unit name tells them apart.
    const ExpectedInterface expected[] = {
        {"WS_CEP", "ISDMCep", "{FBC15975-7967-BAC4-3087-4AD43087F34B}", "urn:U_SDM-ISDMCep", "utf-8",
         "urn:U_SDM-ISDMCep#%operationName%", false, 9},
        {"WSIntegracaoRavex", "SiviraFullWebServiceSoap", "{E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99}", Defaults.ravex,
         "utf-8", Defaults.ravex + "/%operationName%", true, 27},
        {"WSIntegracaoRavex", "SiviraFullWebServiceHttpGet", "{B967EE7D-5068-8102-A688-E873E4CF59D9}", Defaults.ravex,
         "utf-8", "", false, 11},
        {"WSIntegracaoRavex", "SiviraFullWebServiceHttpPost", "{6C49A10C-1583-6431-6EDC-3E776CC236E0}", Defaults.ravex,
         "utf-8", "", false, 11},
        {"WSIntegracaoSafeTrace", "LeitorCarnesWS", "{A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD}", Defaults.safeTrace,
         "UTF-8", "", true, 1},
        {"WSCargas", "ICargas", "{84AE44A1-D31A-3469-0250-07F89224BC94}", Tempuri, "utf-8",
         Tempuri + "ICargas/%operationName%", true, 101},
        {"WSNFe", "INFe", "{962A44B6-80C1-3A54-84D7-09A893F36BCC}", Tempuri, "utf-8", Tempuri + "INFe/%operationName%",
         true, 34},
        {"WSCTe", "ICTe", "{34419398-8DEB-8BCA-3692-08ABF2F5E622}", Tempuri, "utf-8", Tempuri + "ICTe/%operationName%",
         true, 42},
        {"WSMDFe", "IMDFe", "{5C66A51F-2581-396D-29FE-2EF0CA825275}", Tempuri, "utf-8",
         Tempuri + "IMDFe/%operationName%", true, 11},
        {"InvoiceCareServices1", "InvoiceCareServicesSoap", "{FD8528D2-28B5-6B58-DB7B-2B480F856475}", Tempuri, "utf-8",
         Tempuri + "%operationName%", true, 2},
        {"WS_MDE", "ISDM", "{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}", "urn:U_SDM-ISDM", "utf-8",
         "urn:U_SDM-ISDM#%operationName%", false, 9},
        {"U_RoterizacaoVisilogWS", "VisiLog_Rotas_PRO_WSSoap", "{9077118E-58D1-808B-0617-66BCB229FBDB}", Tempuri,
         "utf-8", Tempuri + "%operationName%", true, 3},
        {"ApisulLogProd", "ISMP", "{5B2B023F-CFF0-626F-907F-6461A5C8AB92}", Tempuri, "utf-8",
         Tempuri + "ISMP/%operationName%", true, 12},
        {"WS_PamCard", "WSTransacional", "{A6A849BF-5D18-B19D-674A-39B261FB9539}", Defaults.pamCard, "", "", true, 1},
        {"U_AverbacaoSeguroATM", "ATMWebSvrPortType", "{7B838219-78E4-EEC2-9CDB-E58C0CBE8435}", "urn:ATMWebSvr",
         "ISO-8859-1", "urn:ATMWebSvr#%operationName%", false, 7},
        {"ApisulLog", "ISMP", "{5B2B023F-CFF0-626F-907F-6461A5C8AB92}", Tempuri, "utf-8",
         Tempuri + "ISMP/%operationName%", true, 12},
    };
    const auto entries = registered().interfaces.interfaces();
    // Fatal on purpose: the loop indexes expected with the position in entries, and a longer list
    // would read past the table.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        const ExpectedInterface& e = expected[i];
        const InterfaceEntry& entry = entries[i];
        // Adds the interface name to every failure of this round, which otherwise would show only
        // the differing values.
        SCOPED_TRACE(e.name);
        EXPECT_EQ(entry.intf->unit(), e.unit) << "registered in the units' order";
        EXPECT_EQ(entry.intf->name(), e.name);
        EXPECT_EQ(entry.intf->guid(), QUuid(e.guid));
        EXPECT_EQ(entry.xmlNamespace, e.ns);
        EXPECT_EQ(entry.wsdlEncoding, e.encoding);
        EXPECT_EQ(entry.defaultSOAPAction, e.action);
        EXPECT_TRUE(entry.documentation.isEmpty());
        EXPECT_TRUE(entry.externalName.isEmpty());
        EXPECT_TRUE(entry.options.contains(TIntfInvokeOption::ioHasNamespace));
        // Expected for the rows with an empty action as well, such as SiviraFullWebServiceHttpGet.
        // The option tells an action registered as empty from one that was never given.
        EXPECT_TRUE(entry.options.contains(TIntfInvokeOption::ioHasDefaultSOAPAction)) << "an empty action too";
        EXPECT_EQ(entry.options.contains(TIntfInvokeOption::ioDocument), e.document);
        EXPECT_EQ(entry.intf->operations().size(), e.operations);
    }
}

// Follows the patterns of the previous test through to the action of a single call: the operation
// name replaces %operationName%, and an empty pattern gives an empty action.
TEST(ContractUnits, DeriveTheSoapActionOfACallOrLeaveItEmpty)
{
    const auto& units = registered();
    // The interface is looked up by unit and name together, since a name alone can be ambiguous:
    // ISMP exists in two units.
    const auto action = [&](const char* unit, const char* intf, const char* op) {
        return units.interfaces.soapAction(units.intf(QString::fromLatin1(unit), QString::fromLatin1(intf)), op);
    };
    EXPECT_EQ(action("WSCargas", "ICargas", "AdicionarCarga"), "http://tempuri.org/ICargas/AdicionarCarga");
    EXPECT_EQ(action("WS_MDE", "ISDM", "XmlArmazenado"), "urn:U_SDM-ISDM#XmlArmazenado");
    EXPECT_EQ(action("WSIntegracaoRavex", "SiviraFullWebServiceSoap", "Autenticar"), Defaults.ravex + "/Autenticar");
    // These four interfaces are registered with an empty action although each has a namespace. The
    // empty result shows that soapAction() does not fall back to that namespace.
    for (const auto& [unit, intf, op] : {std::tuple{"WSIntegracaoRavex", "SiviraFullWebServiceHttpGet", "Autenticar"},
                                         std::tuple{"WSIntegracaoRavex", "SiviraFullWebServiceHttpPost", "GravarLog"},
                                         std::tuple{"WSIntegracaoSafeTrace", "LeitorCarnesWS", "xml"},
                                         std::tuple{"WS_PamCard", "WSTransacional", "execute"}})
        EXPECT_EQ(action(unit, intf, op), "") << intf << ": not derived from the namespace";
}

// The two units describe the same service, so their entries must agree in content while each keeps
// its own interface and class objects.
TEST(ContractUnits, KeepTheTwoApisulCopiesAsSeparateClassesWithTheSameEntries)
{
    const auto& units = registered();
    const auto prod = units.interfaces.entryOf(units.intf(u"ApisulLogProd", u"ISMP"));
    const auto homolog = units.interfaces.entryOf(units.intf(u"ApisulLog", u"ISMP"));
    // Both entries are dereferenced from here on, so a missing one must end the test.
    ASSERT_TRUE(prod && homolog);
    // Compares addresses: two separate interface objects, although name and GUID are the same.
    EXPECT_NE(prod->intf, homolog->intf);
    EXPECT_EQ(prod->options, homolog->options);
    EXPECT_EQ(prod->defaultSOAPAction, homolog->defaultSOAPAction);
    // Flattens the metadata of an interface into strings, because the entries belong to different
    // interface objects and have to be compared by content. Parameters come first as
    // operation.parameter, extra text and flags, then the methods. The order of registration is
    // kept, so a difference in order fails too.
    const auto params = [&](const InterfaceType& intf) {
        QStringList all;
        for (const ParamEntry& p : units.interfaces.paramInfos(intf))
            all << p.operation + u'.' + p.parameter + p.extraText + QString::number(p.flags);
        for (const MethodEntry& m : units.interfaces.methodInfos(intf))
            all << m.operation + m.extraText + QString::number(m.flags);
        return all;
    };
    EXPECT_EQ(params(*prod->intf), params(*homolog->intf));

    const contracts::ContractUnit& a = units.unit(u"ApisulLogProd");
    const contracts::ContractUnit& b = units.unit(u"ApisulLog");
    // References, not copies: the checks below compare the addresses of the classes.
    const auto& smpA = a.contractClass(u"SMPModeloIntegracao2");
    const auto& smpB = b.contractClass(u"SMPModeloIntegracao2");
    EXPECT_NE(&smpA, &smpB);
    // The lookup uses the XML name, without the 2 that ends the class name. Two classes share this
    // name and namespace, so the search has to return both of them, in registration order:
    // ApisulLogProd comes before ApisulLog, as in the interface table.
    const auto found = units.types.find(test::dataContract("ApisulLog.Integracao.Modelo"), "SMPModeloIntegracao");
    ASSERT_EQ(found.size(), 2u) << "both copies stay registered";
    EXPECT_EQ(found[0]->type, &smpA);
    EXPECT_EQ(found[1]->type, &smpB);
}

// The four units each declare the shared type for themselves. The test takes the same class from
// each and checks that the objects differ while the XML name, the namespace and the members agree.
TEST(ContractUnits, GiveEachFreightUnitItsOwnClassOfASharedType)
{
    const auto& units = registered();
    const char* freightUnits[] = {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"};
    std::vector<const ContractClass*> envelopes;
    for (const char* unit : freightUnits)
        envelopes.push_back(&units.unit(QString::fromLatin1(unit)).contractClass(u"RetornoOfboolean2"));
    // Serves as the reference for the member comparison. The loop also compares it with itself,
    // which passes trivially.
    const ContractClass& first = *envelopes.front();
    const auto found = units.types.find(test::dataContract("SGT.WebService"), "RetornoOfboolean");
    // Four units with two classes each under one XML name: 4 x 2 = 8.
    EXPECT_EQ(found.size(), 8u) << "a type class and an element class in each of the four units";
    for (const ContractClass* envelope : envelopes) {
        // Counts pointers, not names. If two units shared a class object, its address would occur
        // twice in the list and the count would be 2.
        EXPECT_EQ(std::count(envelopes.begin(), envelopes.end(), envelope), 1) << "a distinct class per unit";
        // Goes from the class back to its registration, which shows that RetornoOfboolean2 is
        // written to XML as RetornoOfboolean.
        const TypeEntry* entry = units.types.entryOf(*envelope);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->xmlNamespace, test::dataContract("SGT.WebService"));
        EXPECT_EQ(entry->xmlName(), "RetornoOfboolean");
        // Fatal, since the loop below uses the member count of the first class to index the
        // others.
        ASSERT_EQ(envelope->memberCount(), first.memberCount());
        for (int i = 0; i < first.memberCount(); ++i) {
            EXPECT_EQ(envelope->member(i).name, first.member(i).name);
            EXPECT_EQ(envelope->member(i).flags, first.member(i).flags);
            // Type pointers can be compared across units here only because the members of this
            // envelope have built-in types. A member of a type declared by the units would point
            // to a different object in each.
            EXPECT_EQ(envelope->member(i).type, first.member(i).type) << "built-in member types are the runtime's own";
        }
    }
    EXPECT_EQ(units.types.find("http://schemas.microsoft.com/2003/10/Serialization/Arrays", "ArrayOfstring").size(),
              4u);
}

// Registration order is the order of entries(), so a class is registered after its base exactly
// when its position is higher.
TEST(ContractUnits, RegisterEveryClassAfterTheClassItDerivesFrom)
{
    const auto entries = registered().types.entries();
    // A linear search for the type object itself. The result is signed so that -1 can stand for a
    // type that is not registered.
    const auto position = [&](const SoapType* type) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].type == type)
                return static_cast<std::ptrdiff_t>(i);
        return std::ptrdiff_t(-1);
    };
    int derived = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Only entries marked as classes may be cast to ContractClass below; arrays, enumerations
        // and text types are other kinds of SoapType.
        if (!entries[i].isClass)
            continue;
        const ContractClass* base = static_cast<const ContractClass*>(entries[i].type)->base();
        // A base that is not in the registry has position -1 and is skipped, because there is no
        // order to check for it.
        if (base && position(base) >= 0) {
            EXPECT_LT(position(base), static_cast<std::ptrdiff_t>(i)) << entries[i].name.toStdString();
            ++derived;
        }
    }
    // Keeps the loop from passing with nothing checked: if no class had a registered base, none of
    // the comparisons above would have run.
    EXPECT_GT(derived, 0) << "the element classes";

    // PamCard registers its array first, then the request, then the pair.
    const auto& pamCard = registered().unit(u"WS_PamCard");
    // Two comparisons fix the order of all three: responseTO before requestTO, and requestTO
    // before fieldTO.
    EXPECT_LT(position(&pamCard.type(u"responseTO")), position(&pamCard.type(u"requestTO")));
    EXPECT_LT(position(&pamCard.type(u"requestTO")), position(&pamCard.type(u"fieldTO")));
}

namespace {

// What the services have, per unit: contract classes, arrays, enumerations, text types and
// operation metadata entries (operation entries plus parameter entries).
struct ServiceCounts {
    // Must be a name that registered().unit() knows, since the test looks the unit up by it.
    const char* unit;
    int classes;
    int arrays;
    int enumerations;
    int texts;
    // Written as operations plus parameters, so WSCargas expects 101 + 187 = 288. It counts
    // metadata entries and not operations: WSIntegracaoRavex has 27 + 11 + 11 = 49 operations in
    // its three interfaces but no such entry.
    int metadata;
};

// The class column adds up to 1189 and the array column to 242, the totals printed at the end of
// the test. Those are literals there, so a changed row means changing them too.
constexpr ServiceCounts Services[] = {
    {"WSCargas", 468, 89, 91, 0, 101 + 187},
    {"WSNFe", 174, 30, 50, 0, 34 + 82},
    {"WSCTe", 238, 49, 62, 0, 42 + 110},
    {"WSMDFe", 94, 17, 32, 0, 11 + 28},
    {"ApisulLogProd", 88, 19, 0, 0, 12 + 23},
    {"ApisulLog", 88, 19, 0, 0, 12 + 23},
    {"WSIntegracaoRavex", 35, 16, 0, 0, 0},
    {"WS_PamCard", 2, 1, 0, 0, 1 + 2},
    {"WS_CEP", 1, 1, 0, 0, 0},
    {"WS_MDE", 1, 1, 0, 0, 0},
    {"InvoiceCareServices1", 0, 0, 0, 2, 0},
    {"WSIntegracaoSafeTrace", 0, 0, 0, 0, 0},
    {"U_RoterizacaoVisilogWS", 0, 0, 0, 0, 0},
    {"U_AverbacaoSeguroATM", 0, 0, 0, 0, 0},
};

// The units the services' description gives in full: every count is reached.
bool describedInFull(QStringView unit)
{
    // Names the six exceptions, so a unit added to the table is held to exact counts unless it is
    // listed here.
    return unit != u"WSCargas" && unit != u"WSNFe" && unit != u"WSCTe" && unit != u"WSMDFe" && unit != u"ApisulLogProd"
        && unit != u"ApisulLog";
}

} // namespace

// Prints a progress table and checks it at the same time. Units described in full must reach the
// services' counts exactly; for the others the counts of classes, arrays and enumerations are
// upper limits.
TEST(ContractUnits, PrintTheCountsEachUnitReachesBesideTheServices)
{
    std::cout
        << "\n  unit                    classes    arrays     enums    texts  item names  metadata (+ known missing)\n";
    int totalClasses = 0;
    int totalArrays = 0;
    int totalItemNames = 0;
    for (const ServiceCounts& service : Services) {
        const auto& unit = registered().unit(QString::fromLatin1(service.unit));
        // Fresh registries for every unit, so that the counts are its own and not mixed with those
        // of units registered before it.
        TypeRegistry types;
        InvokableRegistry interfaces;
        // Taken before registerIn, because a new type registry may already hold built-in types
        // that do not belong to the unit.
        const size_t builtIn = types.size();
        unit.registerIn(types, interfaces);
        int classes = 0, arrays = 0, enumerations = 0, texts = 0;
        for (const TypeEntry& e : types.entries()) {
            // Adds a bool, so each matching entry counts as 1. The four sums separate the entries
            // by kind.
            classes += e.isClass;
            arrays += e.type->kind() == TypeKind::Array;
            enumerations += e.type->kind() == TypeKind::Enumeration;
            texts += e.type->kind() == TypeKind::Text;
        }
        // Shows that the four kinds account for everything the unit added. For WS_PamCard, 2
        // classes and 1 array must make the registry exactly 3 entries larger than it was. An
        // entry of another kind, or a built-in type counted as one of the four, would break the
        // equality.
        EXPECT_EQ(static_cast<size_t>(classes + arrays + enumerations + texts) + builtIn, types.size());
        int metadata = 0;
        // Sums over all interfaces of the unit, as the expected figure does, since a unit may
        // register more than one.
        for (const InterfaceEntry& e : interfaces.interfaces())
            metadata +=
                static_cast<int>(interfaces.methodInfos(*e.intf).size() + interfaces.paramInfos(*e.intf).size());
        const int itemNames = static_cast<int>(types.memberEntries().size());
        // Entries the unit itself lists as called for but not known. They are printed beside the
        // metadata and complete the sum checked further down.
        const int missing = static_cast<int>(unit.unknownMetadata().size());
        totalClasses += classes;
        totalArrays += arrays;
        totalItemNames += itemNames;

        // Gives reached/expected as one string, for example 35/35, so that setw pads the pair as a
        // whole. The width holds for one output only and is therefore set again before each cell.
        const auto cell = [](int reached, int of) {
            return QStringLiteral("%1/%2").arg(reached).arg(of).toStdString();
        };
        std::cout << "  " << std::left << std::setw(22) << service.unit << std::right << std::setw(10)
                  << cell(classes, service.classes) << std::setw(10) << cell(arrays, service.arrays) << std::setw(10)
                  << cell(enumerations, service.enumerations) << std::setw(9) << cell(texts, service.texts)
                  << std::setw(12) << itemNames << std::setw(10) << cell(metadata, service.metadata) << " (+" << missing
                  << ")\n";

        SCOPED_TRACE(service.unit);
        // Upper limits for every unit: registering more than the service has is an error even
        // where the description is incomplete.
        EXPECT_LE(classes, service.classes);
        EXPECT_LE(arrays, service.arrays);
        EXPECT_LE(enumerations, service.enumerations);
        // Exact for all units, because text types occur only in InvoiceCareServices1, which is
        // described in full.
        EXPECT_EQ(texts, service.texts);
        if (describedInFull(unit.name())) {
            EXPECT_EQ(classes, service.classes);
            EXPECT_EQ(arrays, service.arrays);
            EXPECT_EQ(metadata, service.metadata);
        } else if (unit.name() != u"WSCargas") {
            // Every entry the rules call for is either registered or noted as unknown.
            EXPECT_EQ(metadata + missing, service.metadata);
        } else {
            // The count for WSCargas must stay below 288. Once it reaches that number this line
            // fails, and the unit needs a stricter branch.
            EXPECT_LT(metadata, service.metadata);
        }
    }
    // Printed for information only; the totals are not checked. The checks are those made for each
    // unit above.
    std::cout << "  all units: " << totalClasses << " of 1189 classes, " << totalArrays << " of 242 arrays, "
              << totalItemNames << " of 288 item names\n\n";
}

TEST(ContractUnits, NameEveryEnvelopeOfTheFreightPlatform)
{
    // One long text split at single spaces, so each piece but the last must end in a space, or two
    // names would run together. The order counts too, because the lists are compared element by
    // element.
    const QStringList expected =
        QStringLiteral(
            "RetornoOfAgrupamentoCargaYCIsJlsP RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl "
            "RetornoOfArrayOfCargaCancelamentog6I2ue_Sm RetornoOfArrayOfCargaIntegracaoVQbIXuKl RetornoOfArrayOfCargaSituacaoVQbIXuKl "
            "RetornoOfArrayOfCargaVQbIXuKl RetornoOfArrayOfDadosAverbacao_S2VakUsz RetornoOfArrayOfDocumentacaooGuvdyq5 "
            "RetornoOfArrayOfEDINotfisYCIsJlsP RetornoOfArrayOfProtocolosVQbIXuKl RetornoOfArrayOfRateioFreteProdutoknUzgH84 "
            "RetornoOfArrayOfSituacaoCTepIzbOyUQ RetornoOfArrayOfstringuHEDJ7Dj RetornoOfCTe_S2VakUsz RetornoOfCTepIzbOyUQ "
            "RetornoOfCanhotoNotaFiscal6G1AQy_Sx RetornoOfCargaCancelamentoVQbIXuKl RetornoOfCargaVQbIXuKl RetornoOfCargapqvO6z3K "
            "RetornoOfCarregamentoPreCargaYCIsJlsP RetornoOfDocumentosCTepIzbOyUQ RetornoOfFaturasCTepIzbOyUQ RetornoOfMDFeUBGeyIFJ "
            "RetornoOfPaginacaoOfCTeAverbacaopIzbOyUQ51p1vPsU RetornoOfPaginacaoOfCTeComplementarpIzbOyUQ51p1vPsU "
            "RetornoOfPaginacaoOfCTeFaturapIzbOyUQ51p1vPsU RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU "
            "RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU "
            "RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU "
            "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU "
            "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU "
            "RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU "
            "RetornoOfPaginacaoOfTipoCargaEmbarcadorYCIsJlsP51p1vPsU RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU "
            "RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU "
            "RetornoOfPaginacaoOfint51p1vPsU RetornoOfProtocoloMDFeManualUBGeyIFJ RetornoOfProtocolosVQbIXuKl "
            "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX RetornoOfStatusMDFeCgwIm_SdB RetornoOfboolean RetornoOfint "
            "RetornoOfstring")
            .split(u' ');
    EXPECT_EQ(contracts::freight::envelopeNames(), expected);

    // Across the four units every one of them is registered, each as a type class and an
    // element class.
    QSet<QString> seen;
    // One name can occur several times, RetornoOfboolean for instance in eight entries, and the
    // set reduces these to one. Other types of the same namespace are left out by the prefix.
    for (const TypeEntry& e : registered().types.entries())
        if (e.xmlNamespace == test::dataContract("SGT.WebService") && e.xmlName().startsWith(u"RetornoOf"))
            seen.insert(e.xmlName());
    // The length of the list above. Only the number is compared here, not the names.
    EXPECT_EQ(seen.size(), 49);
}

// Works on the registries of the whole process, unlike the tests before it, and follows a counter
// that goes up with each initialization and down with each finalization. The calls must balance,
// and the steps depend on their order.
TEST(ContractUnits, RegisterWithTheProcessRegistriesOncePerLoad)
{
    contracts::initializeContractUnits();
    // The baseline for the rest of the test: neither a second initialization nor a later load may
    // change the number of types.
    const size_t types = RemClassRegistry().size();
    const size_t interfaces = InvRegistry().interfaces().size();
    EXPECT_EQ(interfaces, 16u);
    // Expects the counter to have been 0 before the test, so no earlier code in the process may
    // leave an initialization open.
    EXPECT_EQ(contracts::initializationCount(u"WSCargas"), 1);

    contracts::initializeContractUnits();
    // The second call raises the counter to 2 but registers nothing again, as the unchanged size
    // below shows.
    EXPECT_EQ(contracts::initializationCount(u"ApisulLog"), 2);
    EXPECT_EQ(RemClassRegistry().size(), types);
    // Two calls for the two initializations above, which bring the counter from 2 back to 0.
    contracts::finalizeContractUnits();
    contracts::finalizeContractUnits();
    EXPECT_EQ(contracts::initializationCount(u"WS_CEP"), 0);
    EXPECT_EQ(InvRegistry().interfaces().size(), 16u) << "nothing is unregistered";

    // Asked while the counter is 0: the unit and its registered types can still be found after
    // finalization.
    const contracts::ContractUnit* cep = contracts::loadedContractUnit(u"WS_CEP");
    ASSERT_NE(cep, nullptr);
    const TypeEntry* entry = RemClassRegistry().entryOf(cep->contractClass(u"CepStruct"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->xmlNamespace, "urn:ActionWebService");

    // Starts again from 0 with the earlier registrations still in place, so this is where a second
    // load would add duplicates if it registered blindly.
    contracts::initializeContractUnits(); // the next load in the same process
    EXPECT_EQ(RemClassRegistry().size(), types);
    // Brings the counter back to 0, so that a repeated run of this test in one process finds the
    // state it expects.
    contracts::finalizeContractUnits();
}
