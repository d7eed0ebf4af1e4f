/*
 * Keeps one record per service interface, holding its entry and the metadata of its operations and
 * parameters. records_ owns the records in registration order, while byInterface_ finds them by
 * the address of the InterfaceType, so a registered interface object must outlive its use here.
 * RegisterInterface has to come first, since the other Register calls change existing records
 * only. Registrations take lock_ exclusively and look-ups share it; recordOf takes no lock and
 * relies on its caller holding one.
 */
#include "InvokableRegistry.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace kavro::soap {

namespace {

// Adds `entry` unless an entry for the same thing is there already: the first one stays.
template <class Entry, class Same> void addFirst(std::vector<Entry>& entries, Entry entry, Same same)
{
    if (std::none_of(entries.begin(), entries.end(), same))
        entries.push_back(std::move(entry));
}

} // namespace

// The key is the address, not the name or identifier, so two interfaces that share both still get
// separate records.
InvokableRegistry::Record* InvokableRegistry::recordOf(const InterfaceType& intf)
{
    const auto found = byInterface_.find(&intf);
    return found == byInterface_.end() ? nullptr : found->second;
}

const InvokableRegistry::Record* InvokableRegistry::recordOf(const InterfaceType& intf) const
{
    const auto found = byInterface_.find(&intf);
    return found == byInterface_.end() ? nullptr : found->second;
}

void InvokableRegistry::RegisterInterface(const InterfaceType& intf, const QString& xmlNamespace,
                                          const QString& wsdlEncoding, const QString& documentation,
                                          const QString& externalName)
{
    // The check and the insertion happen under one exclusive lock; otherwise two threads could
    // both find the interface absent and both add it.
    std::unique_lock guard(lock_);
    if (recordOf(intf))
        return;
    auto record = std::make_unique<Record>();
    // The fields are filled by position: the last two braces are the default SOAP action and the
    // options, so this line must follow the member order of InterfaceEntry.
    record->entry = InterfaceEntry{&intf, xmlNamespace, wsdlEncoding, documentation, externalName, {}, {}};
    if (!xmlNamespace.isEmpty())
        record->entry.options.insert(TIntfInvokeOption::ioHasNamespace);
    // The map holds a plain pointer. It stays valid as records_ grows because each record has its
    // own heap allocation and only the unique_ptr moves.
    byInterface_.emplace(&intf, record.get());
    records_.push_back(std::move(record));
}

void InvokableRegistry::RegisterDefaultSOAPAction(const InterfaceType& intf, const QString& action)
{
    std::unique_lock guard(lock_);
    if (Record* record = recordOf(intf)) {
        // A later call replaces the action, unlike method and parameter entries, where the first
        // one stays.
        record->entry.defaultSOAPAction = action;
        record->entry.options.insert(TIntfInvokeOption::ioHasDefaultSOAPAction);
    }
}

void InvokableRegistry::RegisterInvokeOptions(const InterfaceType& intf, TIntfInvokeOption option)
{
    std::unique_lock guard(lock_);
    if (Record* record = recordOf(intf))
        record->entry.options.insert(option);
}

void InvokableRegistry::RegisterMethodInfo(const InterfaceType& intf, const QString& operation,
                                           const QString& externalName, const QString& extraText, unsigned flags)
{
    std::unique_lock guard(lock_);
    if (Record* record = recordOf(intf))
        addFirst(record->methods, MethodEntry{operation, externalName, extraText, flags},
                 [&](const MethodEntry& m) { return m.operation == operation; });
}

// Operation and parameter together form the key, so the same parameter name under two operations
// gets two entries.
void InvokableRegistry::RegisterParamInfo(const InterfaceType& intf, const QString& operation, const QString& parameter,
                                          const QString& externalName, const QString& extraText, unsigned flags)
{
    std::unique_lock guard(lock_);
    if (Record* record = recordOf(intf))
        addFirst(record->params, ParamEntry{operation, parameter, externalName, extraText, flags},
                 [&](const ParamEntry& p) { return p.operation == operation && p.parameter == parameter; });
}

std::optional<InterfaceEntry> InvokableRegistry::entryOf(const InterfaceType& intf) const
{
    std::shared_lock guard(lock_);
    const Record* record = recordOf(intf);
    // The entry is copied while the shared lock is still held, so a later registration cannot
    // change what the caller received.
    return record ? std::optional(record->entry) : std::nullopt;
}

std::vector<InterfaceEntry> InvokableRegistry::findByName(const QString& name) const
{
    std::vector<InterfaceEntry> found;
    // interfaces() takes the lock and returns copies, so moving entries out touches only that
    // temporary list. Locking here as well would make one thread take the shared_mutex twice,
    // which the standard does not allow.
    for (InterfaceEntry& entry : interfaces())
        if (entry.intf->name() == name)
            found.push_back(std::move(entry));
    return found;
}

std::vector<InterfaceEntry> InvokableRegistry::findByGuid(const QUuid& guid) const
{
    std::vector<InterfaceEntry> found;
    for (InterfaceEntry& entry : interfaces())
        if (entry.intf->guid() == guid)
            found.push_back(std::move(entry));
    return found;
}

std::vector<InterfaceEntry> InvokableRegistry::interfaces() const
{
    std::shared_lock guard(lock_);
    std::vector<InterfaceEntry> all;
    all.reserve(records_.size());
    for (const auto& record : records_)
        all.push_back(record->entry);
    return all;
}

std::optional<MethodEntry> InvokableRegistry::methodInfo(const InterfaceType& intf, const QString& operation) const
{
    std::shared_lock guard(lock_);
    if (const Record* record = recordOf(intf))
        for (const MethodEntry& m : record->methods)
            if (m.operation == operation)
                return m;
    return std::nullopt;
}

std::optional<ParamEntry> InvokableRegistry::paramInfo(const InterfaceType& intf, const QString& operation,
                                                       const QString& parameter) const
{
    std::shared_lock guard(lock_);
    if (const Record* record = recordOf(intf))
        for (const ParamEntry& p : record->params)
            if (p.operation == operation && p.parameter == parameter)
                return p;
    return std::nullopt;
}

std::vector<ParamEntry> InvokableRegistry::paramInfos(const InterfaceType& intf, const QString& operation) const
{
    std::shared_lock guard(lock_);
    std::vector<ParamEntry> found;
    if (const Record* record = recordOf(intf))
        for (const ParamEntry& p : record->params)
            if (operation.isEmpty() || p.operation == operation)
                found.push_back(p);
    return found;
}

std::vector<MethodEntry> InvokableRegistry::methodInfos(const InterfaceType& intf) const
{
    std::shared_lock guard(lock_);
    const Record* record = recordOf(intf);
    // An unregistered interface and one without method entries both give an empty list; entryOf
    // tells them apart.
    return record ? record->methods : std::vector<MethodEntry>{};
}

std::optional<QString> InvokableRegistry::soapAction(const InterfaceType& intf, const QString& operation) const
{
    // entryOf does the locking, and the work below runs on its copy.
    const auto entry = entryOf(intf);
    if (!entry)
        return std::nullopt;
    QString action = entry->defaultSOAPAction;
    // replace() edits the string in place: "ns#%operationName%" with operation "Consultar" gives
    // "ns#Consultar".
    return action.replace(QStringLiteral("%operationName%"), operation);
}

InvokableRegistry& InvRegistry()
{
    // A local static is initialised once, even when several threads make the first call together.
    static InvokableRegistry registry;
    return registry;
}

} // namespace kavro::soap
