/*
 * Streams once through an XML text, notes the name and namespace of its root element and throws
 * ESOAPError when the text breaks the rules for an embedded document.
 */
#include "XmlDocument.h"

#include "SoapError.h"

#include <QXmlStreamReader>

namespace kavro::soap {

TXMLDocument::TXMLDocument(QString xml) : xml_(std::move(xml))
{
    QXmlStreamReader reader(xml_);
    int roots = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            throw ESOAPError(QStringLiteral("Um documento XML com DTD ou entidades não é aceito."));
        case QXmlStreamReader::StartElement:
            if (++roots == 1) {
                rootName_ = reader.name().toString();
                rootNamespace_ = reader.namespaceUri().toString();
            }
            // Reads on to the matching end tag, so nested elements are not counted as roots. An
            // error inside the element ends the loop and shows in hasError.
            reader.skipCurrentElement();
            break;
        default: break;
        }
    }
    if (reader.hasError() || roots != 1)
        throw ESOAPError(
            QStringLiteral("Documento XML inválido: %1")
                .arg(reader.hasError() ? reader.errorString() : QStringLiteral("deve ter um único elemento raiz")));
}

} // namespace kavro::soap
