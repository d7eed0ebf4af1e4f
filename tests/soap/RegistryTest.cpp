// The SOAP runtime's two registries: what a repeated or conflicting registration does, what is
// dropped, how a call's SOAP action is derived, and registration from several threads at once.

#include <platform/soap/InvokableRegistry.h>
#include <platform/soap/TypeRegistry.h>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <thread>

using namespace kavro::soap;

namespace {

// Registries tell classes apart by the address of the object, so a test must keep the result in a
// variable that outlives its use of the registry. The same goes for the base, which is passed as a
// pointer.
ContractClass makeClass(const char* name, const ContractClass* base = nullptr)
{
    return ContractClass(name, "Teste", base, {});
}

// Interfaces made without a guid share the same one, which does no harm because entries are looked
// up by object; tests about identifiers pass their own.
InterfaceType makeInterface(const char* name, const char* guid = "{11111111-2222-3333-4444-555555555555}")
{
    return InterfaceType(name, "Teste", QUuid(guid), {Operation{"Buscar", {}, &xs::String()}});
}

} // namespace

// A registration counts as repeated when class and name both match an existing entry, or when the
// class is known and no name is given. The namespace and XML name of a repeat are then ignored.
TEST(TypeRegistry, KeepsTheFirstEntryOfARepeatedRegistration)
{
    const ContractClass carga = makeClass("Carga2");
    TypeRegistry registry;
    // A new registry is not empty, so sizes are compared with this starting count.
    const size_t builtIn = registry.size();

    registry.RegisterXSClass(carga, "urn:um", "Carga2", "Carga");
    registry.RegisterXSClass(carga, "urn:dois", "Carga2", "Outra"); // same class, same name
    registry.RegisterXSClass(carga, "urn:tres");                    // no name: any entry of the class
    ASSERT_EQ(registry.size(), builtIn + 1);
    EXPECT_EQ(registry.entryOf(carga)->xmlNamespace, "urn:um");
    EXPECT_EQ(registry.entryOf(carga)->xmlName(), "Carga");
    // The ignored registration leaves no trace in the lookup by XML name either.
    EXPECT_TRUE(registry.find("urn:dois", "Outra").empty());

    // The name is part of what makes an entry: Carga9 is new although class, namespace and XML
    // name are those of the first, so the lookup by urn:um and Carga now gives two results.
    registry.RegisterXSClass(carga, "urn:um", "Carga9", "Carga"); // the same class under another name
    EXPECT_EQ(registry.size(), builtIn + 2);
    EXPECT_EQ(registry.entryOf(carga)->name, "Carga2") << "the first entry stays the class's entry";
    EXPECT_EQ(registry.find("urn:um", "Carga").size(), 2u);
}

TEST(TypeRegistry, TwoClassesUnderOneNamespaceAndXmlNameAreTwoEntries)
{
    const ContractClass typeClass = makeClass("Retorno2");
    const ContractClass elementClass = makeClass("Retorno", &typeClass);
    TypeRegistry registry;
    // The third argument is the registered name and the fourth the XML name. Retorno2 is given the
    // XML name Retorno here, while the next class arrives at the same one through its own name,
    // and neither pushes the other out.
    registry.RegisterXSClass(typeClass, "urn:ravex", "Retorno2", "Retorno");
    registry.RegisterXSClass(elementClass, "urn:ravex", "Retorno");

    const auto found = registry.find("urn:ravex", "Retorno");
    ASSERT_EQ(found.size(), 2u);
    // Written so that the order of the two results does not matter: if the first is the type
    // class, the second is compared, otherwise the first itself.
    EXPECT_EQ(found[0]->type == &typeClass ? found[1]->type : found[0]->type, &elementClass);
    // With no XML name given the field stays empty, and the lookup falls back on the registered
    // name.
    EXPECT_TRUE(registry.entryOf(elementClass)->externalName.isEmpty());
    EXPECT_TRUE(registry.entryOf(typeClass)->isClass);
    EXPECT_EQ(registry.entryOf(typeClass)->multiReference, TObjectMultiReference::ocDefault);
}

TEST(TypeRegistry, HoldsTheBuiltInTypesFromTheStart)
{
    const TypeRegistry registry;
    // Goes through the whole list of built-in types, so one added to xs::all() without being
    // registered fails here.
    for (const BuiltinType* type : xs::all()) {
        const TypeEntry* entry = registry.entryOf(*type);
        ASSERT_NE(entry, nullptr) << type->name().toStdString();
        EXPECT_EQ(entry->xmlNamespace, XMLSchemaNamespace);
    }
    EXPECT_EQ(registry.find(XMLSchemaNamespace, "string").front()->type, &xs::String())
        << "the first of the two strings";
    // A type that is not registered gives a null pointer, not an empty entry, so callers have to
    // check before they read it.
    EXPECT_EQ(registry.entryOf(xs::XmlDocument()), nullptr);
}

TEST(TypeRegistry, KeepsTheFirstTextOfAMemberAndReadsItsItemName)
{
    const ContractClass pagina = makeClass("PaginacaoOfint2");
    TypeRegistry registry;
    registry.RegisterExternalPropName(pagina, "Itens", "[ArrayItemName=\"int\"]");
    // Texts are held by class and member, and the first one stays: the item name read below is
    // int, not long.
    registry.RegisterExternalPropName(pagina, "Itens", "[ArrayItemName=\"long\"]");
    registry.RegisterExternalPropName(pagina, "Total", "[Outro=\"x\"]");

    EXPECT_EQ(registry.externalPropName(pagina, "Itens"), "[ArrayItemName=\"int\"]");
    EXPECT_EQ(registry.arrayItemName(pagina, "Itens"), "int");
    // A text without an ArrayItemName and a member without any text give the same answer, nullopt,
    // so a caller cannot tell them apart this way.
    EXPECT_EQ(registry.arrayItemName(pagina, "Total"), std::nullopt);
    EXPECT_EQ(registry.arrayItemName(pagina, "Ausente"), std::nullopt);
    EXPECT_EQ(registry.memberEntries().size(), 2u);
}

TEST(TypeRegistry, ReadsNamedValuesOutOfAttributeTexts)
{
    const struct {
        const char* text;
        const char* name;
        // Nullopt means the name is not in the text; an empty string means it is there with an
        // empty value. ArrayItemName="" below gives the second.
        std::optional<QString> value;
    } cases[] = {
        {"[Namespace=\"urn:a\", ArrayItemName=\"int\"]", "Namespace", "urn:a"},
        {"[Namespace=\"urn:a\", ArrayItemName=\"int\"]", "ArrayItemName", "int"},
        {"[ReturnName=\"AdicionarCargaResult\"]", "ReturnName", "AdicionarCargaResult"},
        {"[ArrayItemName=\"\"]", "ArrayItemName", ""},
        {"[XNamespace=\"urn:a\"]", "Namespace", std::nullopt},
        {"", "Namespace", std::nullopt},
    };
    // Names are matched whole: XNamespace ends in Namespace but is not taken for it. A text may
    // hold several pairs, and each is found wherever it stands.
    for (const auto& c : cases)
        EXPECT_EQ(attributeValue(QString::fromUtf8(c.text), QString::fromUtf8(c.name)), c.value)
            << c.text << " " << c.name;
}

TEST(InvokableRegistry, RegistersAnInterfaceOnceWithTheOptionsItsRegistrationsSet)
{
    const InterfaceType cargas = makeInterface("ICargas");
    InvokableRegistry registry;
    registry.RegisterInterface(cargas, "http://tempuri.org/", "utf-8");
    registry.RegisterInterface(cargas, "urn:outro", "ISO-8859-1"); // registered already: ignored
    // An empty action still counts as a default action: the option ioHasDefaultSOAPAction is set
    // even though there is no text to send.
    registry.RegisterDefaultSOAPAction(cargas, "");
    // Adds to the options already set and does not replace them, which is why the two earlier ones
    // are still expected below.
    registry.RegisterInvokeOptions(cargas, TIntfInvokeOption::ioDocument);

    ASSERT_EQ(registry.interfaces().size(), 1u);
    const InterfaceEntry entry = *registry.entryOf(cargas);
    EXPECT_EQ(entry.xmlNamespace, "http://tempuri.org/");
    EXPECT_EQ(entry.wsdlEncoding, "utf-8");
    EXPECT_TRUE(entry.documentation.isEmpty());
    EXPECT_TRUE(entry.externalName.isEmpty());
    // No call above names ioHasNamespace; it comes with the registration under a namespace.
    for (const auto option :
         {TIntfInvokeOption::ioHasNamespace, TIntfInvokeOption::ioHasDefaultSOAPAction, TIntfInvokeOption::ioDocument})
        EXPECT_TRUE(entry.options.contains(option)) << static_cast<int>(option);
    for (const auto option : {TIntfInvokeOption::ioDefault, TIntfInvokeOption::ioLiteral, TIntfInvokeOption::ioSOAP12,
                              TIntfInvokeOption::ioHasReturnParamNames})
        EXPECT_FALSE(entry.options.contains(option)) << static_cast<int>(option);
}

// Order matters here: the interface has to be registered before anything is said about it. What
// comes earlier is dropped without an error and is not kept for later.
TEST(InvokableRegistry, DropsActionsOptionsAndMetadataForAnUnregisteredInterface)
{
    const InterfaceType solto = makeInterface("ISolto");
    InvokableRegistry registry;
    registry.RegisterDefaultSOAPAction(solto, "urn:x#%operationName%");
    registry.RegisterInvokeOptions(solto, TIntfInvokeOption::ioDocument);
    registry.RegisterMethodInfo(solto, "Buscar", {}, "[ReturnName=\"BuscarResult\"]", 5);
    registry.RegisterParamInfo(solto, "Buscar", "BuscarResult", {}, {}, 4);

    // Registered only now, so that an entry exists to inspect; it has to look as if the four calls
    // above had not been made.
    registry.RegisterInterface(solto, "urn:x");
    const InterfaceEntry entry = *registry.entryOf(solto);
    EXPECT_TRUE(entry.defaultSOAPAction.isEmpty());
    EXPECT_FALSE(entry.options.contains(TIntfInvokeOption::ioHasDefaultSOAPAction));
    EXPECT_FALSE(entry.options.contains(TIntfInvokeOption::ioDocument));
    EXPECT_TRUE(registry.methodInfos(solto).empty());
    EXPECT_TRUE(registry.paramInfos(solto).empty());
}

// The placeholder %operationName% is replaced wherever it appears, so two of them give
// XmlArmazenado/XmlArmazenado. An action without it, such as urn:fixo, is used as it stands for
// each operation.
TEST(InvokableRegistry, DerivesTheSoapActionOfACallFromTheDefaultAction)
{
    const struct {
        const char* defaultAction;
        const char* action;
    } cases[] = {
        {"urn:U_SDM-ISDM#%operationName%", "urn:U_SDM-ISDM#XmlArmazenado"},
        {"http://tempuri.org/ICargas/%operationName%", "http://tempuri.org/ICargas/XmlArmazenado"},
        {"", ""},
        {"urn:fixo", "urn:fixo"},
        {"%operationName%/%operationName%", "XmlArmazenado/XmlArmazenado"},
    };
    for (const auto& c : cases) {
        const InterfaceType intf = makeInterface("ISDM");
        // A registry per case keeps the action of one row from being seen by the next.
        InvokableRegistry registry;
        registry.RegisterInterface(intf, "urn:U_SDM-ISDM");
        registry.RegisterDefaultSOAPAction(intf, c.defaultAction);
        EXPECT_EQ(registry.soapAction(intf, "XmlArmazenado"), c.action) << c.defaultAction;
    }
    const InterfaceType solto = makeInterface("ISolto");
    // Nullopt for an unknown interface differs from the empty string that a registered one with an
    // empty action gives.
    EXPECT_EQ(InvokableRegistry().soapAction(solto, "Buscar"), std::nullopt);
}

TEST(InvokableRegistry, KeepsTheFirstMetadataOfAnOperationAndOfAParameter)
{
    const InterfaceType cargas = makeInterface("ICargas");
    InvokableRegistry registry;
    registry.RegisterInterface(cargas, "http://tempuri.org/");
    registry.RegisterMethodInfo(cargas, "Buscar", {}, "[ReturnName=\"BuscarResult\"]", 5);
    // The second call changes neither text nor flags: the entry keeps BuscarResult and 5.
    registry.RegisterMethodInfo(cargas, "Buscar", {}, "[ReturnName=\"Outro\"]", 0);
    registry.RegisterParamInfo(cargas, "Buscar", "protocolo", {}, "[Namespace=\"urn:a\"]", 4);
    registry.RegisterParamInfo(cargas, "Buscar", "protocolo", {}, "[Namespace=\"urn:b\"]", 0);
    // The operation is part of a parameter's key, so the same parameter name under Outra makes a
    // second entry. Outra is not among the operations of the interface, which shows that metadata
    // is not checked against them.
    registry.RegisterParamInfo(cargas, "Outra", "protocolo", {}, {}, 4);

    EXPECT_EQ(registry.methodInfo(cargas, "Buscar")->extraText, "[ReturnName=\"BuscarResult\"]");
    EXPECT_EQ(registry.methodInfo(cargas, "Buscar")->flags, 5u);
    EXPECT_EQ(registry.paramInfo(cargas, "Buscar", "protocolo")->extraText, "[Namespace=\"urn:a\"]");
    EXPECT_EQ(registry.paramInfos(cargas, "Buscar").size(), 1u);
    // Without an operation name the lookup covers the whole interface: protocolo of Buscar and
    // protocolo of Outra.
    EXPECT_EQ(registry.paramInfos(cargas).size(), 2u);
}

// Name and identifier are equal on purpose; only the objects differ. Lookups by name or guid can
// therefore give several entries, and entryOf is the one that tells them apart.
TEST(InvokableRegistry, KeepsTwoInterfacesOfOneNameAndIdentifierApart)
{
    const InterfaceType prod = makeInterface("ISMP", "{5B2B023F-CFF0-626F-907F-6461A5C8AB92}");
    const InterfaceType homolog = makeInterface("ISMP", "{5B2B023F-CFF0-626F-907F-6461A5C8AB92}");
    InvokableRegistry registry;
    registry.RegisterInterface(prod, "http://tempuri.org/", "utf-8");
    registry.RegisterInterface(homolog, "http://tempuri.org/", "utf-8");
    EXPECT_EQ(registry.findByName("ISMP").size(), 2u);
    EXPECT_EQ(registry.findByGuid(QUuid("{5B2B023F-CFF0-626F-907F-6461A5C8AB92}")).size(), 2u);
    EXPECT_NE(registry.entryOf(prod)->intf, registry.entryOf(homolog)->intf);
}

TEST(Registries, RegisterFromSeveralThreadsWithoutLosingOrDuplicatingEntries)
{
    // 6 threads with 300 entries each make 1800 classes and 1800 interfaces, plus one class that
    // all threads fight over.
    constexpr int Threads = 6;
    constexpr int PerThread = 300;
    // Held through pointers so that the objects keep their addresses while the vectors grow; the
    // registries refer to them by address.
    std::vector<std::unique_ptr<ContractClass>> classes;
    std::vector<std::unique_ptr<InterfaceType>> interfaces;
    for (int i = 0; i < Threads * PerThread; ++i) {
        classes.push_back(
            std::make_unique<ContractClass>(QStringLiteral("C%1").arg(i), "Teste", nullptr, std::vector<Member>{}));
        interfaces.push_back(std::make_unique<InterfaceType>(QStringLiteral("I%1").arg(i), "Teste", QUuid::createUuid(),
                                                             std::vector<Operation>{}));
    }
    const ContractClass shared = makeClass("Compartilhada");
    TypeRegistry types;
    InvokableRegistry invokables;
    const size_t builtIn = types.size();

    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        // The thread number is captured by value because the loop goes on changing its own while
        // the workers run; the rest is shared by reference and outlives the join.
        workers.emplace_back([&, t] {
            // Each thread has its own slice, so no class is registered twice: thread 2 takes 600
            // to 899.
            for (int i = t * PerThread; i < (t + 1) * PerThread; ++i) {
                types.RegisterXSClass(*classes[static_cast<size_t>(i)], "urn:t",
                                      classes[static_cast<size_t>(i)]->name());
                // Repeated in each round by all threads, so that checking for an entry and adding
                // it must happen as one step; otherwise two threads could both add it.
                types.RegisterXSClass(shared, "urn:t", "Compartilhada");
                // The threads offer different texts and which one comes first is open, so only the
                // number of member entries is checked at the end.
                types.RegisterExternalPropName(shared, "Itens", QStringLiteral("[ArrayItemName=\"%1\"]").arg(t));
                const InterfaceType& intf = *interfaces[static_cast<size_t>(i)];
                // Comes before the next two calls in the same thread, as an action or metadata for
                // an interface not yet registered would be lost.
                invokables.RegisterInterface(intf, "urn:t");
                invokables.RegisterDefaultSOAPAction(intf, "urn:t#%operationName%");
                invokables.RegisterMethodInfo(intf, "Op", {}, "[ReturnName=\"OpResult\"]", 5);
                (void)types.find("urn:t", "Compartilhada");
                (void)invokables.soapAction(intf, "Op");
            }
        });
    }
    // Nothing is checked until all workers are done, so the counts below are final.
    for (auto& worker : workers)
        worker.join();

    // The built-in types, the 1800 separate classes and one entry for the shared class, however
    // often it was offered.
    EXPECT_EQ(types.size(), builtIn + Threads * PerThread + 1);
    EXPECT_EQ(types.find("urn:t", "Compartilhada").size(), 1u);
    EXPECT_EQ(types.memberEntries().size(), 1u);
    ASSERT_EQ(invokables.interfaces().size(), size_t(Threads * PerThread));
    for (const auto& intf : interfaces) {
        EXPECT_EQ(invokables.soapAction(*intf, "Op"), "urn:t#Op");
        EXPECT_EQ(invokables.methodInfos(*intf).size(), 1u);
    }
}
