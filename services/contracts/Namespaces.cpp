/*
 * Builds the namespace strings that contract units register their types under, and reads three
 * service namespaces from the environment over built-in defaults.
 */
#include "Namespaces.h"

#include <QtGlobal>

namespace kavro::contracts {

namespace ns {

QString dataContract(QStringView clrNamespace)
{
    return QStringLiteral("http://schemas.datacontract.org/2004/07/") + clrNamespace.toString();
}

QString objetosDeValor(QStringView rest)
{
    // For u"WebService.CTe" the result is the base URI plus Dominio.ObjetosDeValor.WebService.CTe;
    // the temporary QString outlives the call that views it.
    return dataContract(QString(QStringLiteral("Dominio.ObjetosDeValor.") + rest.toString()));
}

QString arrays()
{
    return QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
}
QString message()
{
    return QStringLiteral("http://schemas.microsoft.com/Message");
}
QString toolkitDefault()
{
    return QStringLiteral("http://tempuri.org/");
}

} // namespace ns

ServiceNamespaces ServiceNamespaces::fromEnvironment()
{
    ServiceNamespaces namespaces;
    // Tests for presence, not content: a variable set to an empty string replaces the default with
    // an empty namespace.
    const auto take = [](const char* variable, QString& setting) {
        if (qEnvironmentVariableIsSet(variable))
            setting = qEnvironmentVariable(variable);
    };
    take("KAVRO_SOAP_RAVEX_NAMESPACE", namespaces.ravex);
    take("KAVRO_SOAP_PAMCARD_NAMESPACE", namespaces.pamCard);
    take("KAVRO_SOAP_SAFETRACE_NAMESPACE", namespaces.safeTrace);
    return namespaces;
}

} // namespace kavro::contracts
