#pragma once
// The namespaces the services' types and messages travel in. The services' platform gives its
// data contracts the namespace of their CLR namespace under a fixed base URI; the Ravex, PamCard
// and SafeTrace services name their own, which are settings here.

#include <QString>

namespace kavro::contracts {

namespace ns {
// The data-contract namespace of a CLR namespace such as "Dominio.ObjetosDeValor.WebService.Carga".
QString dataContract(QStringView clrNamespace);
// "Dominio.ObjetosDeValor." followed by `rest`, as a data-contract namespace.
QString objetosDeValor(QStringView rest);
QString arrays();         // the platform's serialization arrays (strings, integers, variants)
QString message();        // the platform's message namespace (raw bodies)
QString toolkitDefault(); // the toolkit's namespace for a service declared without one
} // namespace ns

// The service namespaces that are settings, read from the environment with these defaults:
// KAVRO_SOAP_RAVEX_NAMESPACE, KAVRO_SOAP_PAMCARD_NAMESPACE, KAVRO_SOAP_SAFETRACE_NAMESPACE.
struct ServiceNamespaces {
    QString ravex = QStringLiteral("http://www.ravex.com.br/sivirafull/Service.asmx");
    QString pamCard = QStringLiteral("http://webservice.pamcard.jee.pamcary.com.br");
    QString safeTrace = QStringLiteral("http://ws.safetrace.com.br/");

    static ServiceNamespaces fromEnvironment();
};

} // namespace kavro::contracts
