// Answers that are not what the registries describe, broken or hostile: each is refused with a
// clear error, never a crash and never a contract read halfway.

#include "RegisteredUnits.h"

#include "soap_codec/SoapOperation.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kavro;
using namespace kavro::soap;
using kavro::test::registered;

namespace {

// Taken from the same defaulted ServiceNamespaces that RegisteredUnits registers with, so a case
// is refused for the defect it carries and not for a namespace mismatch.
const QByteArray Ravex = contracts::ServiceNamespaces{}.ravex.toUtf8();

// An answer of Ravex's Autenticar with `result` as the content of its result element.
QByteArray autenticar(const QByteArray& result, const QByteArray& prolog = {}, const QByteArray& header = {})
{
    // The pieces are joined as raw text without escaping, which lets a case inject markup or
    // entity references through `result`. The prolog has to come first because XML allows a
    // DOCTYPE only ahead of the root element, and a SOAP header has to precede the Body.
    return prolog
        + "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        + header
        + "<soap:Body>"
          "<AutenticarResponse xmlns=\""
        + Ravex + "\"><AutenticarResult>" + result
        + "</AutenticarResult></AutenticarResponse></soap:Body></soap:Envelope>";
}

// Builds a SOAP header with `depth` elements one inside the other; nested(2) gives an x within an
// x. Both halves grow in the same loop, so the tags stay balanced and only the depth is unusual.
// The soap prefix is not declared here, so the result has to be placed inside the envelope that
// autenticar writes.
QByteArray nested(int depth)
{
    QByteArray open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<x>";
        close += "</x>";
    }
    return "<soap:Header>" + open + close + "</soap:Header>";
}

// `what` only labels failures. `message` is decoded as UTF-8 and looked for anywhere in the
// error's text, so a row pins the reason of the refusal without fixing the whole wording.
struct Hostile {
    const char* what;
    QByteArray envelope;
    const char* message; // a piece of the error's text
};

} // namespace

TEST(HostileResponses, AreRefusedWithAClearError)
{
    // Each level multiplies by ten: lol is 3 characters, lol2 expands to 30 and lol3 to 300. The
    // row expects the error to name the DTD, which ties the refusal to the declaration and not to
    // the size of the expansion.
    const QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE lol [<!ENTITY lol \"lol\">"
                              "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                              "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>";
    // 99999999999 is beyond 2147483647, the largest xs:int. left(150) cuts inside the start tag of
    // AutenticarResponse, since the Envelope and Body tags take the first 135 characters, so the
    // text ends with elements still open. Rows that need another root, another body child or
    // trailing content write or extend the envelope themselves, because `result` only reaches the
    // inside of AutenticarResult.
    const Hostile cases[] = {
        {"a DTD whose entities multiply", autenticar("<Id>1</Id><Mensagem>&lol3;</Mensagem>", laughs), "DTD"},
        {"an external entity",
         autenticar("<Id>1</Id><Mensagem>&xxe;</Mensagem>",
                    "<!DOCTYPE e [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"),
         "DTD"},
        {"an undeclared entity", autenticar("<Id>1</Id><Mensagem>&xxe;</Mensagem>"), "malformado"},
        {"an unknown element", autenticar("<Id>1</Id><Senha>x</Senha>"), "Senha"},
        {"a missing required element", autenticar("<Mensagem>sem id</Mensagem>"), "falta o elemento Id"},
        {"text where a number goes", autenticar("<Id>abc</Id>"), "xs:int"},
        {"a number too large for int", autenticar("<Id>99999999999</Id>"), "xs:int"},
        {"an element given twice", autenticar("<Id>1</Id><Mensagem>a</Mensagem><Mensagem>b</Mensagem>"), "Mensagem"},
        {"elements out of order", autenticar("<Id>1</Id><Identificador>i</Identificador><Mensagem>m</Mensagem>"),
         "Mensagem"},
        {"an element inside a value", autenticar("<Id><b>1</b></Id>"), "dentro de um valor"},
        {"text between elements", autenticar("<Id>1</Id>solto"), "texto fora de lugar"},
        {"nil where nil is not allowed", autenticar("<Id xsi:nil=\"true\"/>"), "nil"},
        {"a multi-reference", autenticar("<Id href=\"#id1\"/>"), "href"},
        {"nesting too deep", autenticar("<Id>1</Id>", {}, nested(200)), "aninham"},
        {"another operation's answer",
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><GravarLogResponse xmlns=\""
             + Ravex + "\"/></soap:Body></soap:Envelope>",
         "AutenticarResponse"},
        {"two elements in the body",
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><AutenticarResponse xmlns=\""
             + Ravex
             + "\"><AutenticarResult><Id>1</Id></AutenticarResult></AutenticarResponse><x/></soap:Body></soap:Envelope>",
         "mais de um elemento"},
        {"a SOAP 1.2 envelope",
         "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body/></env:Envelope>", "Envelope"},
        {"a truncated answer", autenticar("<Id>1</Id>").left(150), "malformado"},
        {"content after the envelope", autenticar("<Id>1</Id>") + "<mais/>", "malformado"},
        {"no XML at all", "HTTP/1.1 502 Bad Gateway", "malformado"},
        {"nothing", "", "malformado"},
    };
    const auto& units = registered();
    const SoapOperation op(units.types, units.interfaces, units.intf(u"WSIntegracaoRavex", u"SiviraFullWebServiceSoap"),
                           u"Autenticar");
    // This is the control for the table: were the autenticar template itself broken, the rows
    // expecting "malformado" would pass for the wrong reason.
    EXPECT_EQ(
        op.readResponse(autenticar("<Id>1</Id><Mensagem>ok</Mensagem>"))->object(u"AutenticarResult")->integer(u"Id"),
        1)
        << "the well-formed answer the cases spoil";
    for (const Hostile& c : cases) {
        try {
            op.readResponse(c.envelope);
            // ADD_FAILURE records the problem and lets the loop go on, so one accepted envelope
            // does not hide the rows after it.
            ADD_FAILURE() << c.what << ": read as an answer";
        } catch (const ERemotableException& e) {
            // Handlers are tried in order. With this one first, a fault exception is reported as a
            // misreading even if it is an ESOAPError too.
            ADD_FAILURE() << c.what << ": taken for a fault";
        } catch (const ESOAPError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << c.what << ": " << e.message().toStdString();
        }
    }
}

TEST(HostileResponses, WrongValuesOfEachKindAreRefused)
{
    const auto& units = registered();
    // Wraps `body` in the response element of the given operation and reads it. The wrapper is
    // qualified through the prefix n and not through a default namespace, so unprefixed elements
    // in `body` are in no namespace unless they declare one, as the Ravex and WSCTe bodies below
    // do.
    const auto answer = [&](const char* unit, const char* intf, const char* op, const QByteArray& body) {
        const SoapOperation operation(units.types, units.interfaces,
                                      units.intf(QString::fromLatin1(unit), QString::fromLatin1(intf)),
                                      QString::fromLatin1(op));
        const QByteArray ns =
            units.interfaces.entryOf(units.intf(QString::fromLatin1(unit), QString::fromLatin1(intf)))
                ->xmlNamespace.toUtf8();
        // The xsd prefix is declared because a body may use it inside an xsi:type value, as the
        // XmlArmazenado answer does.
        return operation.readResponse("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><s:Body><n:"
                                      + QByteArray(op) + "Response xmlns:n=\"" + ns + "\">" + body
                                      + "</n:" + QByteArray(op) + "Response></s:Body></s:Envelope>");
    };
    // The stored-XML lookup answers an 8-bit unsigned value, not a boolean.
    EXPECT_EQ(answer("WS_MDE", "ISDM", "XmlArmazenado", "<return xsi:type=\"xsd:unsignedByte\">1</return>")
                  ->integer(u"return"),
              1);
    // An unsigned byte runs from 0 to 255, so 256 is one too many and -1 one too few; "true" would
    // only do if the value were read as a boolean.
    for (const QByteArray& value : {QByteArray("256"), QByteArray("-1"), QByteArray("true")})
        EXPECT_THROW(answer("WS_MDE", "ISDM", "XmlArmazenado", "<return>" + value + "</return>"), ESOAPError)
            << value.data();

    // %1 and %2 are filled in by `entregues`, so a case can spoil the date or the boolean while
    // the other members stay valid.
    const QByteArray ravex = "<NotaEntregue><IdViagem>1</IdViagem><Serie>1</Serie><InicioEntrega>%1</InicioEntrega>"
                             "<ConclusaoEntrega>2024-05-01T10:00:00</ConclusaoEntrega><EntregaManual>%2</EntregaManual>"
                             "<IdOperador>3</IdOperador></NotaEntregue>";
    const auto entregues = [&](const char* inicio, const char* manual) {
        return answer(
            "WSIntegracaoRavex", "SiviraFullWebServiceSoap", "RetornarNFsEntregues",
            "<RetornarNFsEntreguesResult xmlns=\"" + Ravex + "\">"
                + QString::fromLatin1(ravex).arg(QLatin1StringView(inicio), QLatin1StringView(manual)).toLatin1()
                + "</RetornarNFsEntreguesResult>");
    };
    // A good date and a good boolean come first, to show that the refusals below are caused by the
    // single value each one changes.
    const auto read = entregues("2024-05-01T08:00:00", "true");
    // ASSERT and not EXPECT, because the next line indexes element 0.
    ASSERT_EQ(read->objects(u"RetornarNFsEntreguesResult").size(), 1u);
    EXPECT_TRUE(read->objects(u"RetornarNFsEntreguesResult")[0]->boolean(u"EntregaManual"));
    // Returns the text of the ESOAPError raised by the call, or a null string when nothing is
    // thrown. A null string contains none of the fragments looked for, so an answer that is
    // wrongly accepted fails the check as well.
    const auto refusal = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const ESOAPError& e) {
            return e.message();
        }
        return QString();
    };
    // 2024 is a leap year, yet February still ends on the 29th: the text has the right shape and
    // only a calendar check can refuse it.
    EXPECT_TRUE(refusal([&] { entregues("2024-02-30T08:00:00", "true"); }).contains(u"2024-02-30"));
    EXPECT_TRUE(refusal([&] { entregues("2024-05-01T08:00:00", "sim"); }).contains(u"xs:boolean"));

    // A page of results with an item that is not of the page's kind.
    EXPECT_TRUE(
        refusal([&] {
            // The item is well formed and holds a valid number, but it is called long where the
            // page holds int items. The expected error gives the received element with its
            // namespace in braces.
            answer("WSCTe", "ICTe", "BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta",
                   "<BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsultaResult xmlns=\"http://tempuri.org/\">"
                   "<Objeto xmlns=\"http://schemas.datacontract.org/2004/07/SGT.WebService\"><Itens>"
                   "<long xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">1</long></Itens></Objeto>"
                   "</BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsultaResult>");
        }).contains(u"esperava um item int e veio {http://schemas.microsoft.com/2003/10/Serialization/Arrays}long"));
}

TEST(HostileResponses, AFaultIsRaisedWithTheServicesWords)
{
    const auto& units = registered();
    const SoapOperation op(units.types, units.interfaces, units.intf(u"WS_CEP", u"ISDMCep"), u"ConsultaCep");
    try {
        // There is no XML declaration, so the bytes are read as UTF-8, which the accented
        // faultstring depends on.
        op.readResponse(
            "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
            "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>CEP não encontrado</faultstring>"
            "<detail><x>1</x></detail></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>");
        FAIL() << "a fault read as an answer";
    } catch (const ERemotableException& e) {
        // The code is compared with its prefix, as the service sent it.
        EXPECT_EQ(e.faultCode(), "SOAP-ENV:Server");
        EXPECT_EQ(e.faultString(), QStringLiteral("CEP não encontrado"));
    }
}
