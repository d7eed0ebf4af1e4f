#pragma once
// An XML document held by counted reference: the embedded schema of a tabular result. The
// document is checked when it is made (one root element, no DTD) and never changes afterwards.

#include <QString>
#include <memory>

namespace kavro::soap {

class TXMLDocument {
public:
    // Throws ESOAPError when `xml` is not one well-formed element without a DTD.
    explicit TXMLDocument(QString xml);

    const QString& xml() const { return xml_; }
    const QString& rootName() const { return rootName_; }
    const QString& rootNamespace() const { return rootNamespace_; }

private:
    QString xml_;
    QString rootName_;
    QString rootNamespace_;
};

using XMLDocumentRef = std::shared_ptr<const TXMLDocument>;

} // namespace kavro::soap
