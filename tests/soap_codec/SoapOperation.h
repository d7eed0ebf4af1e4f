#pragma once
// One operation of a registered service interface as SOAP 1.1 messages: the request envelope
// written from the caller's arguments, the response envelope read back into contracts. There is
// no transport here: the caller sends the bytes with soapAction() and contentType() and hands
// back what the service answered.
//
// The request and the response are contracts of message classes made from the operation: the
// request's members are its in and in-out parameters, the response's its result (under the result
// element's name) followed by its in-out and out parameters. Everything else comes from the
// registries: the interface's namespace, style, encoding and SOAP action; each type's namespace
// and XML name; the item names of arrays; the operation and parameter entries.
//
// Document style writes literal XML: the message element in the interface's namespace with the
// parameters as its children, a contract's members qualified in the namespace of the class that
// declares them (unless unqualified), optional members only when specified, nillable members
// without value as xsi:nil, unbounded members as repeated elements, arrays as a wrapping element
// with one element per item. Remote-procedure style writes SOAP encoding: unqualified accessors
// with xsi:type, arrays as SOAP-ENC:Array.
//
// A response that is not this operation's answer, as the registries describe it, is refused with
// ESOAPError naming what is wrong: unknown or misplaced elements, missing required ones, values of
// the wrong type, nesting deeper than 64 elements, DTDs and entity references. A SOAP fault is
// raised as ERemotableException. Nothing half-read is ever returned.

#include "platform/soap/InterfaceType.h"
#include "platform/soap/TRemotable.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace kavro::soap {

class TypeRegistry;
class InvokableRegistry;

class SoapOperation {
public:
    // Throws ESOAPError when the interface is not registered, it has no such operation, or the
    // operation's parameters are not known.
    SoapOperation(const TypeRegistry& types, const InvokableRegistry& interfaces, const InterfaceType& intf,
                  QStringView operation);
    ~SoapOperation();
    SoapOperation(const SoapOperation&) = delete;
    SoapOperation& operator=(const SoapOperation&) = delete;

    const QString& soapAction() const { return soapAction_; }
    // "text/xml; charset=..." in the interface's encoding.
    QString contentType() const;
    bool isDocument() const { return document_; }

    const ContractClass& requestClass() const { return *request_; }
    const ContractClass& responseClass() const { return *response_; }
    // A fresh request; it keeps its message class alive.
    std::unique_ptr<TRemotable> newRequest() const;

    QByteArray writeRequest(const TRemotable& request) const;
    std::unique_ptr<TRemotable> readResponse(QByteArrayView envelope) const;

    // The service's side of the same exchange, for a stand-in of the service: its answer
    // written, the caller's request read.
    std::unique_ptr<TRemotable> newResponse() const;
    QByteArray writeResponse(const TRemotable& response) const;
    std::unique_ptr<TRemotable> readRequest(QByteArrayView envelope) const;

    // The namespace of a member's element in a request or response (empty: unqualified).
    QString elementNamespace(const ContractClass& contractClass, int member) const;
    // The element name of one item of an array-valued member.
    QString itemName(const ContractClass& contractClass, int member) const;
    // The namespace and XML name a type is registered under; throws ESOAPError when it is not.
    std::pair<QString, QString> qualifiedName(const SoapType& type) const;
    const TypeRegistry& types() const { return types_; }
    const QString& xmlNamespace() const { return namespace_; }
    const QString& operationName() const { return operation_; }

private:
    QByteArray write(const TRemotable& message, const ContractClass& messageClass) const;

    const TypeRegistry& types_;
    const InterfaceType& intf_;
    QString operation_;
    QString namespace_;
    QString encoding_;
    QString soapAction_;
    bool document_ = false;
    std::shared_ptr<const ContractClass> request_;
    std::shared_ptr<const ContractClass> response_;
};

} // namespace kavro::soap
