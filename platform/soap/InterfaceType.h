#pragma once
// A service interface as the SOAP runtime knows it: a name, the unit that declares it, a
// 128-bit identifier and its operations with their parameters. Every interface stands for one
// derived from the runtime's base interface IInvokable; two units may declare interfaces of the
// same name and identifier, and they stay two interfaces.

#include "SoapTypes.h"

#include <QString>
#include <QUuid>
#include <cstdint>
#include <vector>

namespace kavro::soap {

enum class ParamDirection { In, InOut, Out };

struct Parameter {
    QString name;
    const SoapType* type = nullptr;
    ParamDirection direction = ParamDirection::In;
    bool nullable = false; // a value the service declares nullable
};

struct Operation {
    QString name;
    std::vector<Parameter> parameters = {};
    const SoapType* result = nullptr; // none for an operation without result
    // False where only the operation's name is known: its parameters and result are not.
    bool signatureKnown = true;
};

class InterfaceType {
public:
    InterfaceType(QString name, QString unit, QUuid guid, std::vector<Operation> operations)
        : name_(std::move(name)), unit_(std::move(unit)), guid_(guid), operations_(std::move(operations))
    {}
    InterfaceType(const InterfaceType&) = delete;
    InterfaceType& operator=(const InterfaceType&) = delete;

    const QString& name() const { return name_; }
    const QString& unit() const { return unit_; }
    const QUuid& guid() const { return guid_; }
    const std::vector<Operation>& operations() const { return operations_; }
    const Operation* operation(QStringView name) const
    {
        for (const Operation& op : operations_)
            if (op.name == name)
                return &op;
        return nullptr;
    }

private:
    QString name_;
    QString unit_;
    QUuid guid_;
    std::vector<Operation> operations_;
};

// The runtime's invoke options, ioDefault through ioSOAP12.
enum class TIntfInvokeOption {
    ioDefault,
    ioDocument,
    ioLiteral,
    ioHasDefaultSOAPAction,
    ioHasReturnParamNames,
    ioHasNamespace,
    ioIsAppServerSOAP,
    ioHasAllSOAPActions,
    ioHasUDDIInfo,
    ioSOAP12
};

class TIntfInvokeOptions {
public:
    bool contains(TIntfInvokeOption option) const { return (bits_ & bit(option)) != 0; }
    void insert(TIntfInvokeOption option) { bits_ |= bit(option); }
    friend bool operator==(TIntfInvokeOptions, TIntfInvokeOptions) = default;

private:
    static std::uint16_t bit(TIntfInvokeOption option)
    {
        return static_cast<std::uint16_t>(1u << static_cast<int>(option));
    }
    std::uint16_t bits_ = 0;
};

} // namespace kavro::soap
