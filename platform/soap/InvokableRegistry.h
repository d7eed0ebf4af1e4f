#pragma once
// The SOAP runtime's invokable-interface registry: for each service interface its namespace,
// WSDL encoding, default SOAP action and invoke options, and the metadata of its operations and
// parameters that a client needs to build a request. Entries are never removed. Registration
// and look-ups may run on any thread: the registry locks, and look-ups return copies.

#include "InterfaceType.h"

#include <QString>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace kavro::soap {

struct InterfaceEntry {
    const InterfaceType* intf = nullptr;
    QString xmlNamespace;
    QString wsdlEncoding;
    QString documentation;
    QString externalName;
    QString defaultSOAPAction;
    TIntfInvokeOptions options;
};

struct MethodEntry {
    QString operation;
    QString externalName;
    QString extraText; // [ReturnName="..."]
    unsigned flags = 0;
};

struct ParamEntry {
    QString operation;
    QString parameter; // or the result element's name
    QString externalName;
    QString extraText; // [Namespace="...", ArrayItemName="..."]
    unsigned flags = 0;
};

class InvokableRegistry {
public:
    InvokableRegistry() = default;
    InvokableRegistry(const InvokableRegistry&) = delete;
    InvokableRegistry& operator=(const InvokableRegistry&) = delete;

    // Registering an interface that is registered already leaves its entry as it is. A
    // namespace sets ioHasNamespace.
    void RegisterInterface(const InterfaceType& intf, const QString& xmlNamespace, const QString& wsdlEncoding = {},
                           const QString& documentation = {}, const QString& externalName = {});
    // These act on a registered interface only; for any other they do nothing. A default SOAP
    // action, an empty one too, sets ioHasDefaultSOAPAction.
    void RegisterDefaultSOAPAction(const InterfaceType& intf, const QString& action);
    void RegisterInvokeOptions(const InterfaceType& intf, TIntfInvokeOption option);
    // The first entry of an operation, and of an operation's parameter, is kept.
    void RegisterMethodInfo(const InterfaceType& intf, const QString& operation, const QString& externalName,
                            const QString& extraText, unsigned flags);
    void RegisterParamInfo(const InterfaceType& intf, const QString& operation, const QString& parameter,
                           const QString& externalName, const QString& extraText, unsigned flags);

    std::optional<InterfaceEntry> entryOf(const InterfaceType& intf) const;
    std::vector<InterfaceEntry> findByName(const QString& name) const;
    std::vector<InterfaceEntry> findByGuid(const QUuid& guid) const;
    std::vector<InterfaceEntry> interfaces() const;
    std::optional<MethodEntry> methodInfo(const InterfaceType& intf, const QString& operation) const;
    std::optional<ParamEntry> paramInfo(const InterfaceType& intf, const QString& operation,
                                        const QString& parameter) const;
    // Every parameter entry of the interface (of one operation, when `operation` is given), in
    // registration order.
    std::vector<ParamEntry> paramInfos(const InterfaceType& intf, const QString& operation = {}) const;
    std::vector<MethodEntry> methodInfos(const InterfaceType& intf) const;
    // The SOAP action of a call: the default action with every "%operationName%" replaced by the
    // operation's name (empty for an empty default). Absent for an unregistered interface.
    std::optional<QString> soapAction(const InterfaceType& intf, const QString& operation) const;

private:
    struct Record {
        InterfaceEntry entry;
        std::vector<MethodEntry> methods;
        std::vector<ParamEntry> params;
    };
    Record* recordOf(const InterfaceType& intf);
    const Record* recordOf(const InterfaceType& intf) const;

    mutable std::shared_mutex lock_;
    std::vector<std::unique_ptr<Record>> records_;
    std::unordered_map<const InterfaceType*, Record*> byInterface_;
};

// The registry of the running process, created with its first use and released with it.
InvokableRegistry& InvRegistry();

} // namespace kavro::soap
