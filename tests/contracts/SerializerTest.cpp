// Requests and answers of the registered services written as SOAP envelopes and read back: the
// contracts come back as they went, and the envelopes validate against XML Schema documents
// written here from the services' member tables.

#include "RegisteredUnits.h"
#include "SoapSupport.h"

#include "soap_codec/SoapOperation.h"

#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::soap;
using kavro::test::registered;

namespace {

// Equal to the namespaces RegisteredUnits registers with, so expected SOAP actions and schema
// namespaces can be built from it.
const contracts::ServiceNamespaces Defaults;

// Builds the codec of one operation over the shared registries, which are static and so outlive
// the returned object. The constructor throws an ESOAPError for an operation known only by name,
// as the AverbarCarga test shows at its end.
SoapOperation operationOf(const char* unit, const char* intf, const char* operation)
{
    const auto& units = registered();
    return SoapOperation(units.types, units.interfaces,
                         units.intf(QString::fromLatin1(unit), QString::fromLatin1(intf)),
                         QString::fromLatin1(operation));
}

const contracts::ContractUnit& unit(const char* name)
{
    return registered().unit(QString::fromLatin1(name));
}

// Creates an empty contract of a registered class. An unknown unit name throws instead of giving
// null, and the caller owns the result until it is moved into a parent contract.
std::unique_ptr<TRemotable> make(const char* unitName, const char* className)
{
    return std::make_unique<TRemotable>(unit(unitName).contractClass(QString::fromLatin1(className)));
}

// Writes a request and a response of `op` and reads each back; both must come back equal.
void expectRoundTrips(const SoapOperation& op, const TRemotable& request, const TRemotable& response)
{
    // The comparison is made on the text dumps of the contracts, and the XML is printed on a
    // mismatch, which shows whether the writer or the reader went wrong.
    const QByteArray requestXml = op.writeRequest(request);
    EXPECT_EQ(test::dump(*op.readRequest(requestXml)), test::dump(request)) << requestXml.toStdString();
    const QByteArray responseXml = op.writeResponse(response);
    EXPECT_EQ(test::dump(*op.readResponse(responseXml)), test::dump(response)) << responseXml.toStdString();
}

// Describes the request and the answer of sgrAdicionarProgramacao. The decimals are nillable but
// have no minOccurs="0", so one without a value must still be written, as nil; the strings may be
// left out; the dates must be present with a value. The single argument replaces both uses of %1,
// which keeps the tns prefix and the target namespace the same.
QString ravexSchema()
{
    return QStringLiteral(R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:tns="%1" targetNamespace="%1" elementFormDefault="qualified">
  <xs:element name="sgrAdicionarProgramacao">
    <xs:complexType><xs:sequence>
      <xs:element name="Login" type="xs:string"/>
      <xs:element name="Senha" type="xs:string"/>
      <xs:element name="CNPJUnidade" type="xs:string"/>
      <xs:element name="IdUnidade" type="xs:int"/>
      <xs:element name="programacao" type="tns:programacao"/>
    </xs:sequence></xs:complexType>
  </xs:element>
  <xs:complexType name="programacao"><xs:sequence>
    <xs:element name="nrProgramacao" type="xs:string" minOccurs="0"/>
    <xs:element name="cdProduto" type="xs:string" minOccurs="0"/>
    <xs:element name="vlPeso" type="xs:decimal" nillable="true"/>
    <xs:element name="cdTipoCarga" type="xs:string" minOccurs="0"/>
    <xs:element name="nrCGCCPFLocalCarregamento" type="xs:string" minOccurs="0"/>
    <xs:element name="dtPrevIniCarreg" type="xs:dateTime"/>
    <xs:element name="dtPrevFimCarreg" type="xs:dateTime"/>
    <xs:element name="dtConfirmacao" type="xs:dateTime"/>
    <xs:element name="destinatarios" type="tns:ArrayOfDestinatarioProgramacao" minOccurs="0"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="ArrayOfDestinatarioProgramacao"><xs:sequence>
    <xs:element name="DestinatarioProgramacao" type="tns:DestinatarioProgramacao" minOccurs="0" maxOccurs="unbounded" nillable="true"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="DestinatarioProgramacao"><xs:sequence>
    <xs:element name="nrCGCCPFLocalDescarga" type="xs:string" minOccurs="0"/>
    <xs:element name="dsCliDestino" type="xs:string" minOccurs="0"/>
    <xs:element name="cdCidDestino" type="xs:string" minOccurs="0"/>
    <xs:element name="dtPrevChegada" type="xs:dateTime"/>
    <xs:element name="cdProdutoDestinatario" type="xs:string" minOccurs="0"/>
    <xs:element name="vlProdutoDestinatario" type="xs:decimal" nillable="true"/>
    <xs:element name="nrControleProgramacao1" type="xs:string" minOccurs="0"/>
    <xs:element name="Observacao" type="xs:string" minOccurs="0"/>
    <xs:element name="flTrocaNota" type="xs:string" minOccurs="0"/>
  </xs:sequence></xs:complexType>
  <xs:element name="sgrAdicionarProgramacaoResponse">
    <xs:complexType><xs:sequence>
      <xs:element name="sgrAdicionarProgramacaoResult" type="tns:sgrAdicionarProgramacaoResult"/>
    </xs:sequence></xs:complexType>
  </xs:element>
  <xs:complexType name="sgrAdicionarProgramacaoResult"><xs:sequence>
    <xs:element name="ReturnID" type="xs:int"/>
    <xs:element name="ReturnDescription" type="xs:string" minOccurs="0"/>
    <xs:element name="ReturnDataset" minOccurs="0">
      <xs:complexType><xs:sequence>
        <xs:any namespace="http://www.w3.org/2001/XMLSchema" processContents="skip"/>
      </xs:sequence></xs:complexType>
    </xs:element>
  </xs:sequence></xs:complexType>
</xs:schema>
)")
        .arg(Defaults.ravex);
}

} // namespace

TEST(Serializer, RavexProgrammingWithRequiredDatesAndNillableDecimals)
{
    const SoapOperation op = operationOf("WSIntegracaoRavex", "SiviraFullWebServiceSoap", "sgrAdicionarProgramacao");
    // The action is the service namespace, a slash and the operation's name.
    EXPECT_EQ(op.soapAction(), Defaults.ravex + "/sgrAdicionarProgramacao");

    // vlPeso is never set on this contract, which is what produces the nil looked for near the end
    // of the test.
    auto programacao = make("WSIntegracaoRavex", "programacao");
    programacao->setText(u"nrProgramacao", "PRG-0042");
    programacao->setText(u"cdTipoCarga", ""); // specified, so written although empty
    // The three dates differ in form: a numeric offset, an offset with milliseconds, and Z. The
    // recipients' dates below have no offset at all. Each has to come back as it went.
    programacao->setDateTime(u"dtPrevIniCarreg", std::make_unique<TXSDateTime>(u"2024-05-01T08:00:00-03:00"));
    programacao->setDateTime(u"dtPrevFimCarreg", std::make_unique<TXSDateTime>(u"2024-05-01T18:30:00.125-03:00"));
    programacao->setDateTime(u"dtConfirmacao", std::make_unique<TXSDateTime>(u"2024-04-30T12:00:00Z"));
    // Contracts are held by unique pointers, so each is moved into its parent; the local variables
    // must not be used after the move.
    ObjectArray destinatarios;
    auto destinatario = make("WSIntegracaoRavex", "DestinatarioProgramacao");
    // The ampersand and the angle brackets have to be escaped on writing, or the envelope would
    // not parse.
    destinatario->setText(u"dsCliDestino", "Mercado São João & Filhos <Matriz>");
    destinatario->setDateTime(u"dtPrevChegada", std::make_unique<TXSDateTime>(u"2024-05-02T07:00:00"));
    // The leading and the trailing zero are there to be dropped: "01234.50" is expected in the
    // envelope as 1234.5.
    destinatario->setDecimal(u"vlProdutoDestinatario", std::make_unique<TXSDecimal>(u"01234.50"));
    destinatarios.push_back(std::move(destinatario));
    // This recipient gets only its required date. Its decimal stays unset and must go as nil,
    // while its unset strings may be left out.
    auto semValor = make("WSIntegracaoRavex", "DestinatarioProgramacao");
    semValor->setDateTime(u"dtPrevChegada", std::make_unique<TXSDateTime>(u"2024-05-02T09:00:00"));
    destinatarios.push_back(std::move(semValor));
    programacao->setObjects(u"destinatarios", std::move(destinatarios));

    auto request = op.newRequest();
    request->setText(u"Login", "usuario");
    request->setText(u"Senha", "segredo");
    request->setText(u"CNPJUnidade", "12345678000199");
    request->setInteger(u"IdUnidade", 7);
    request->setObject(u"programacao", std::move(programacao));

    auto resultado = make("WSIntegracaoRavex", "sgrAdicionarProgramacaoResult");
    resultado->setInteger(u"ReturnID", -1);
    // XML parsers turn a literal carriage return and line feed into a single line feed, so the
    // carriage return only survives the round trip if it is written as a character reference.
    resultado->setText(u"ReturnDescription", "Programação\r\nrecebida");
    auto dataset = make("WSIntegracaoRavex", "ReturnDataset");
    // The document is embedded as it stands. The service schema accepts it through an xs:any
    // limited to the XML Schema namespace, with processContents="skip", so its content is not
    // validated.
    dataset->setDocument(u"schema",
                         std::make_shared<const TXMLDocument>(QStringLiteral(
                             "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"NewDataSet\">"
                             "<xs:element name=\"Table\"/></xs:schema>")));
    resultado->setObject(u"ReturnDataset", std::move(dataset));
    auto response = op.newResponse();
    response->setObject(u"sgrAdicionarProgramacaoResult", std::move(resultado));

    expectRoundTrips(op, *request, *response);
    const QByteArray requestXml = op.writeRequest(*request);
    // The namespace is written out here while ravexSchema takes it from Defaults, so the two have
    // to be kept the same.
    test::expectValid(requestXml, {{"http://www.ravex.com.br/sivirafull/Service.asmx", ravexSchema()}});
    test::expectValid(op.writeResponse(*response),
                      {{"http://www.ravex.com.br/sivirafull/Service.asmx", ravexSchema()}});
    // The second alternative leaves the prefix open, so the check does not depend on how the
    // writer numbers its prefixes.
    EXPECT_TRUE(requestXml.contains("<n1:vlPeso xsi:nil=\"true\"/>") || requestXml.contains("vlPeso xsi:nil=\"true\""))
        << "an absent nillable decimal goes as nil";
    EXPECT_TRUE(requestXml.contains(">1234.5<")) << "decimals in their canonical form";
    // Both the milliseconds and the offset must be kept; converting the time to UTC would fail
    // here.
    EXPECT_TRUE(requestXml.contains(">2024-05-01T18:30:00.125-03:00<"));
    // bodyElements marks a nil element with "=nil". The first recipient has a value and the second
    // has none, hence exactly one.
    EXPECT_EQ(test::bodyElements(requestXml).count("vlProdutoDestinatario=nil"), 1);
}

TEST(Serializer, AnEmbeddedSchemaKeepsThePrefixesDeclaredAroundIt)
{
    const SoapOperation op = operationOf("WSIntegracaoRavex", "SiviraFullWebServiceSoap", "sgrEditarProgramacao");
    // The xs prefix is declared on the Envelope only, far outside the embedded schema. The schema
    // also uses it inside an attribute value, type="xs:string", which is plain text to an XML
    // parser; once the fragment is cut out, that value means nothing unless the declaration goes
    // with it.
    const QByteArray answer = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                              "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>"
                              "<sgrEditarProgramacaoResponse xmlns=\"" + Defaults.ravex.toUtf8() + "\">"
                              "<sgrEditarProgramacaoResult><ReturnID>4</ReturnID><ReturnDataset>"
                              "<xs:schema id=\"NewDataSet\"><xs:element name=\"Table\" type=\"xs:string\"/></xs:schema>"
                              "</ReturnDataset></sgrEditarProgramacaoResult></sgrEditarProgramacaoResponse>"
                              "</soap:Body></soap:Envelope>";
    const auto response = op.readResponse(answer);
    // A plain pointer into `response`, valid only as long as `response` lives.
    const TRemotable* dataset = response->object(u"sgrEditarProgramacaoResult")->object(u"ReturnDataset");
    ASSERT_NE(dataset, nullptr);
    // Classes are compared by address, because a contract class is identified by its one
    // registered descriptor. Here it is ReturnDataset2, not the ReturnDataset used by
    // sgrAdicionarProgramacao.
    EXPECT_EQ(&dataset->classType(), &unit("WSIntegracaoRavex").contractClass(u"ReturnDataset2"));
    const XMLDocumentRef schema = dataset->document(u"schema");
    ASSERT_TRUE(schema);
    EXPECT_EQ(schema->rootName(), "schema");
    QXmlStreamReader r(schema->xml());
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"element") {
            // Inner elements must not repeat the declaration; it belongs on the root, which the
            // next check covers.
            EXPECT_EQ(r.namespaceDeclarations().size(), 0);
            EXPECT_EQ(r.attributes().value("type"), u"xs:string");
        }
        // readNext has already moved the reader in the condition above, so this looks at the same
        // token and does not skip one.
        if (r.isStartElement() && r.name() == u"schema") {
            const auto declared = r.namespaceDeclarations();
            EXPECT_TRUE(std::any_of(declared.begin(), declared.end(), [](const QXmlStreamNamespaceDeclaration& d) {
                return d.prefix() == u"xs" && d.namespaceUri() == u"http://www.w3.org/2001/XMLSchema";
            })) << "the prefix the schema's values use";
        }
    }
    // atEnd is also true after a parse error, so without this check a broken fragment would simply
    // end the loop early and could pass.
    EXPECT_FALSE(r.hasError());
}

TEST(Serializer, PamCardPairsGoInlineAndUnqualified)
{
    const SoapOperation op = operationOf("WS_PamCard", "WSTransacional", "execute");
    // The service has no SOAP action, so the value expected is an empty string.
    EXPECT_EQ(op.soapAction(), "");
    EXPECT_EQ(op.contentType(), "text/xml; charset=utf-8");

    // Turns key and value literals into fieldTO contracts in the given order. The literals are
    // decoded as UTF-8, which names such as "João" need, and an empty value still counts as set.
    const auto pairs = [](std::initializer_list<std::pair<const char*, const char*>> values) {
        ObjectArray fields;
        for (const auto& [key, value] : values) {
            auto field = make("WS_PamCard", "fieldTO");
            field->setText(u"key", QString::fromUtf8(key));
            field->setText(u"value", QString::fromUtf8(value));
            fields.push_back(std::move(field));
        }
        return fields;
    };
    auto requestTO = make("WS_PamCard", "requestTO");
    requestTO->setText(u"context", "InsertFreightContract");
    // Three pairs, the second with an empty value: its value element must be written all the same,
    // as the element list below shows.
    requestTO->setObjects(u"fields",
                          pairs({{"viagem.numero", "123"}, {"viagem.obs", ""}, {"motorista.nome", "João Conceição"}}));
    auto request = op.newRequest();
    request->setObject(u"arg0", std::move(requestTO));
    auto response = op.newResponse();
    response->setObjects(u"return", pairs({{"mensagem.codigo", "0"}, {"mensagem.descricao", "Operação efetuada"}}));

    expectRoundTrips(op, *request, *response);
    const QByteArray requestXml = op.writeRequest(*request);
    // The array has no wrapper of its own: each pair is a separate "fields" element directly under
    // arg0, so three pairs give the sequence fields, key, value three times.
    EXPECT_EQ(test::bodyElements(requestXml),
              (QStringList{"execute", "arg0", "context", "fields", "key", "value", "fields", "key", "value", "fields",
                           "key", "value"}));
    QXmlStreamReader r(requestXml);
    while (!r.atEnd()) {
        // Envelope, Body and execute are the elements that do have a namespace; whatever lies
        // below them must have none.
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() != u"Envelope" && r.name() != u"Body"
            && r.name() != u"execute") {
            EXPECT_TRUE(r.namespaceUri().isEmpty())
                << "no namespace on PamCard's " << r.name().toString().toStdString();
        }
    }

    // Without elementFormDefault, local elements are unqualified by default, so this schema
    // refuses an arg0 or a key that carries the service's namespace. In the answer, "return" is a
    // responseTO whose repeated children are called "fields", matching the ArrayItemName
    // registered for it.
    const QString schema = QStringLiteral(R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:tns="%1" targetNamespace="%1">
  <xs:element name="execute"><xs:complexType><xs:sequence>
    <xs:element name="arg0" type="tns:requestTO"/>
  </xs:sequence></xs:complexType></xs:element>
  <xs:element name="executeResponse"><xs:complexType><xs:sequence>
    <xs:element name="return" type="tns:responseTO" minOccurs="0"/>
  </xs:sequence></xs:complexType></xs:element>
  <xs:complexType name="requestTO"><xs:sequence>
    <xs:element name="context" type="xs:string" minOccurs="0"/>
    <xs:element name="fields" type="tns:fieldTO" minOccurs="0" maxOccurs="unbounded" nillable="true"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="responseTO"><xs:sequence>
    <xs:element name="fields" type="tns:fieldTO" minOccurs="0" maxOccurs="unbounded" nillable="true"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="fieldTO"><xs:sequence>
    <xs:element name="key" type="xs:string" minOccurs="0"/>
    <xs:element name="value" type="xs:string" minOccurs="0"/>
  </xs:sequence></xs:complexType>
</xs:schema>
)")
                               .arg(Defaults.pamCard);
    test::expectValid(requestXml, {{"http://webservice.pamcard.jee.pamcary.com.br", schema}});
    // The answer is validated too, because the reader and the writer could agree with each other
    // on a wrong layout and still pass the round trip.
    test::expectValid(op.writeResponse(*response), {{"http://webservice.pamcard.jee.pamcary.com.br", schema}});
}

TEST(Serializer, ApisulRequestQualifiedInTheModelsNamespaceUnderTheServiceElement)
{
    const SoapOperation op = operationOf("ApisulLogProd", "ISMP", "InsereSMP");
    EXPECT_EQ(op.soapAction(), "http://tempuri.org/ISMP/InsereSMP");
    // The registered class name ends in 2, but the schema below calls the type
    // SMPModeloIntegracao: the class name used in the program and the name in the service's schema
    // need not be equal.
    auto smp = make("ApisulLogProd", "SMPModeloIntegracao2");
    smp->setInteger(u"AnoSMP", 2024);
    smp->setText(u"CNPJEmbarcador", "12345678000199");
    smp->setDateTime(u"DataInicioViagem", std::make_unique<TXSDateTime>(u"2024-05-01T08:00:00-03:00"));
    // Zero is a value that was set, so it must be written; only members never set are left out.
    smp->setInteger(u"IdRota", 0);
    // 2 to the 40th is 1099511627776, far beyond 32 bits, so this shows that the member travels as
    // an xs:long. The cast comes before the shift because shifting a plain int that far is
    // undefined.
    smp->setInteger(u"IdSMP", qint64(1) << 40);
    smp->setText(u"Status", "Pendente");
    auto request = op.newRequest();
    request->setInteger(u"token", 991);
    request->setObject(u"smp", std::move(smp));

    const QByteArray xml = op.writeRequest(*request);
    // Only the request is read back here, since the answer of this operation cannot be written or
    // read, as the end of the test shows.
    EXPECT_EQ(test::dump(*op.readRequest(xml)), test::dump(*request));
    // Members that were not set, such as CNPJTransportadora, leave no element, and the rest keep
    // the order of the schema's sequence.
    EXPECT_EQ(test::bodyElements(xml),
              (QStringList{"InsereSMP", "token", "smp", "AnoSMP", "CNPJEmbarcador", "DataInicioViagem", "IdRota",
                           "IdSMP", "Status"}));
    const QString modelo = test::dataContract("ApisulLog.Integracao.Modelo");
    // token and smp are in the service's namespace, while the children of smp are in the namespace
    // of the imported models. A writer that used one namespace for the whole body would fail
    // validation. schema1.xsd is the models' document, second in the list given to expectValid.
    const QString service = QStringLiteral(R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:m="%1" targetNamespace="http://tempuri.org/" elementFormDefault="qualified">
  <xs:import namespace="%1" schemaLocation="schema1.xsd"/>
  <xs:element name="InsereSMP"><xs:complexType><xs:sequence>
    <xs:element name="token" type="xs:int"/>
    <xs:element name="smp" type="m:SMPModeloIntegracao" nillable="true"/>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>
)")
                                .arg(modelo);
    // Motoristas, Pontos, Rastreadores and Veiculos are declared only as xs:anyType because this
    // request leaves them unset.
    const QString models = QStringLiteral(R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="%1" elementFormDefault="qualified">
  <xs:complexType name="SMPModeloIntegracao"><xs:sequence>
    <xs:element name="AnoSMP" type="xs:short" minOccurs="0"/>
    <xs:element name="CNPJEmbarcador" type="xs:string" minOccurs="0" nillable="true"/>
    <xs:element name="CNPJTransportadora" type="xs:string" minOccurs="0" nillable="true"/>
    <xs:element name="DataInicioViagem" type="xs:dateTime" minOccurs="0"/>
    <xs:element name="DocumentoControle" type="xs:string" minOccurs="0" nillable="true"/>
    <xs:element name="IdEmitenteEmbarcador" type="xs:int" minOccurs="0"/>
    <xs:element name="IdEmitenteTransportadora" type="xs:int" minOccurs="0"/>
    <xs:element name="IdRota" type="xs:int" minOccurs="0" nillable="true"/>
    <xs:element name="IdSMP" type="xs:long" minOccurs="0"/>
    <xs:element name="IdTipoOperacao" type="xs:short" minOccurs="0"/>
    <xs:element name="Manifesto" type="xs:string" minOccurs="0" nillable="true"/>
    <xs:element name="Motoristas" type="xs:anyType" minOccurs="0" nillable="true"/>
    <xs:element name="NomeRota" type="xs:string" minOccurs="0" nillable="true"/>
    <xs:element name="NomeSolicitante" type="xs:string" minOccurs="0" nillable="true"/>
    <xs:element name="NumeroSMP" type="xs:int" minOccurs="0"/>
    <xs:element name="Observacao" type="xs:string" minOccurs="0" nillable="true"/>
    <xs:element name="Pontos" type="xs:anyType" minOccurs="0" nillable="true"/>
    <xs:element name="Rastreadores" type="xs:anyType" minOccurs="0" nillable="true"/>
    <xs:element name="Status" type="xs:string" minOccurs="0" nillable="true"/>
    <xs:element name="Veiculos" type="xs:anyType" minOccurs="0" nillable="true"/>
  </xs:sequence></xs:complexType>
</xs:schema>
)")
                               .arg(modelo);
    test::expectValid(xml,
                      {{"http://tempuri.org/", service},
                       {"http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo", models}});

    // The answer's model is described but its namespace is not known: it is refused plainly.
    try {
        op.readResponse(QByteArray("<Envelope/>"));
        FAIL() << "read an answer whose namespace is unknown";
    } catch (const ESOAPError&) {
    }
    auto response = op.newResponse();
    // Building the contract works, since the class is described; it is the writing that must fail.
    response->setObject(u"InsereSMPResult", make("ApisulLogProd", "RetornoInsereSMP2"));
    try {
        op.writeResponse(*response);
        FAIL() << "wrote a model whose namespace is unknown";
    } catch (const ESOAPError& e) {
        // The error has to name the class, so that whoever meets it knows which model lacks its
        // namespace.
        EXPECT_TRUE(e.message().contains(u"RetornoInsereSMP2")) << e.message().toStdString();
    }
}

TEST(Serializer, AddressStructuresGoAsSoapEncodedArrays)
{
    const SoapOperation op = operationOf("WS_CEP", "ISDMCep", "ConsultaCep");
    // This service is not of the document kind, unlike the SiviraFullWebServiceSoap and ISMP
    // operations above, so its array goes in SOAP encoding and its wrapper may carry an
    // encodingStyle attribute.
    EXPECT_FALSE(op.isDocument());
    EXPECT_EQ(op.soapAction(), "urn:U_SDM-ISDMCep#ConsultaCep");
    auto request = op.newRequest();
    request->setText(u"pHashAut", "f3a9");
    request->setText(u"cep", "01310-100");
    // Set although empty: the schema below requires pInfo, so the element has to appear.
    request->setText(u"pInfo", "");
    auto response = op.newResponse();
    ObjectArray enderecos;
    auto paulista = make("WS_CEP", "CepStruct");
    paulista->setText(u"cod_munic", "3550308");
    paulista->setText(u"cep", "01310-100");
    paulista->setText(u"endereco", "Avenida Paulista");
    paulista->setText(u"uf", "SP");
    paulista->setText(u"nome_munic", "São Paulo");
    paulista->setText(u"bairro", "Bela Vista");
    enderecos.push_back(std::move(paulista));
    // A structure with no member set. The schema declares the six members as required and not
    // nillable, so it gives no room for leaving them out.
    enderecos.push_back(make("WS_CEP", "CepStruct"));
    response->setObjects(u"return", std::move(enderecos));

    expectRoundTrips(op, *request, *response);
    // The local elements are unqualified because elementFormDefault is absent, and the result is
    // typed as the encoding's own Array and not as a list of CepStruct.
    const QString service = QStringLiteral(R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:enc="http://schemas.xmlsoap.org/soap/encoding/"
           xmlns:env="http://schemas.xmlsoap.org/soap/envelope/" targetNamespace="urn:U_SDM-ISDMCep">
  <xs:import namespace="http://schemas.xmlsoap.org/soap/encoding/" schemaLocation="schema1.xsd"/>
  <xs:import namespace="http://schemas.xmlsoap.org/soap/envelope/" schemaLocation="envelope.xsd"/>
  <xs:element name="ConsultaCep"><xs:complexType><xs:sequence>
    <xs:element name="pHashAut" type="xs:string"/>
    <xs:element name="cep" type="xs:string"/>
    <xs:element name="pInfo" type="xs:string"/>
  </xs:sequence><xs:attribute ref="env:encodingStyle"/></xs:complexType></xs:element>
  <xs:element name="ConsultaCepResponse"><xs:complexType><xs:sequence>
    <xs:element name="return" type="enc:Array"/>
  </xs:sequence><xs:attribute ref="env:encodingStyle"/></xs:complexType></xs:element>
</xs:schema>
)");
    const QString structures = QStringLiteral(R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:ActionWebService">
  <xs:complexType name="CepStruct"><xs:sequence>
    <xs:element name="cod_munic" type="xs:string"/>
    <xs:element name="cep" type="xs:string"/>
    <xs:element name="endereco" type="xs:string"/>
    <xs:element name="uf" type="xs:string"/>
    <xs:element name="nome_munic" type="xs:string"/>
    <xs:element name="bairro" type="xs:string"/>
  </xs:sequence></xs:complexType>
</xs:schema>
)");
    // The order matters to the import above: the encoding schema, which is referred to as
    // schema1.xsd, stands second.
    const std::vector<test::Schema> schemas{{"urn:U_SDM-ISDMCep", service},
                                            {"http://schemas.xmlsoap.org/soap/encoding/", test::EncodingSchema},
                                            {"urn:ActionWebService", structures}};
    test::expectValid(op.writeRequest(*request), schemas);
    test::expectValid(op.writeResponse(*response), schemas);
}

TEST(Serializer, InsuranceEndorsementsTravelInLatin1)
{
    const SoapOperation op = operationOf("U_AverbacaoSeguroATM", "ATMWebSvrPortType", "averbaCTe");
    // The charset announced in the content type has to agree with the XML declaration and with the
    // bytes themselves; the checks below cover these one by one.
    EXPECT_EQ(op.contentType(), "text/xml; charset=ISO-8859-1");
    auto request = op.newRequest();
    request->setText(u"usuario", "operação");
    request->setText(u"senha", "x");
    request->setText(u"codatm", "123");
    // The document is sent as a string, so its own tags have to be escaped. It also holds the euro
    // sign, which Latin-1 does not have.
    request->setText(u"xmlCTe", "<cteProc>Preço € 10</cteProc>");
    const QByteArray xml = op.writeRequest(*request);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // The bytes e7 and e3 are ç and ã in Latin-1; in UTF-8 each letter would take two bytes and
    // the match would fail.
    EXPECT_TRUE(xml.contains("opera\xe7\xe3o")) << "Latin-1 letters as single bytes";
    // The euro sign is U+20AC, which is 8364 in decimal.
    EXPECT_TRUE(xml.contains("&#8364;")) << "a character outside Latin-1 as a reference";
    // Reading must undo both forms, the single bytes and the numeric reference.
    EXPECT_EQ(test::dump(*op.readRequest(xml)), test::dump(*request));
}

TEST(Serializer, FreightRequestWithAnEnumerationAndTheEnvelopeOfItsAnswer)
{
    const SoapOperation op = operationOf("WSCargas", "ICargas", "AverbarCarga");
    auto request = op.newRequest();
    request->setInteger(u"protocoloIntegracaoCarga", 5512);
    request->setText(u"numeroBooking", "BK-1");
    // The enumeration goes by the name of its value. It is the parameter that MetadataTest expects
    // to have no entry because its namespace is unknown, and the operation can still be written.
    request->setEnumValue(u"forma", u"Provisoria");
    request->setDecimal(u"novoValorMercadoria", std::make_unique<TXSDecimal>(u"150000.00"));
    const QByteArray xml = op.writeRequest(*request);
    EXPECT_TRUE(xml.contains(">Provisoria<"));
    // The decimals are put in canonical form, so "150000.00" loses both its zeros and its point.
    EXPECT_TRUE(xml.contains(">150000<"));
    EXPECT_EQ(test::dump(*op.readRequest(xml)), test::dump(*request));

    auto envelope = make("WSCargas", "RetornoOfboolean2");
    envelope->setInteger(u"CodigoMensagem", 200);
    envelope->setBoolean(u"Objeto", true);
    envelope->setBoolean(u"Status", true);
    auto response = op.newResponse();
    response->setObject(u"AverbarCargaResult", std::move(envelope));
    const QByteArray answer = op.writeResponse(*response);
    // Only the three members that were set appear inside the result.
    EXPECT_EQ(test::bodyElements(answer),
              (QStringList{"AverbarCargaResponse", "AverbarCargaResult", "CodigoMensagem", "Objeto", "Status"}));
    EXPECT_EQ(test::dump(*op.readResponse(answer)), test::dump(*response));

    // An operation known only by name cannot be called.
    EXPECT_THROW(operationOf("WSCargas", "ICargas", "RecebimentoBooking"), ESOAPError);
}

namespace {

// A small service of the test's own with a derived contract: base members in the base's
// namespace first, then those of the derived class in its own.
struct DerivedService {
    // Must stay ahead of `derived` and `intf`: both keep its address, and members are initialised
    // in the order of their declaration. For the same reason an instance must not be copied, as
    // the copy would still point into the first one.
    ContractClass base{
        "Base",
        "Teste",
        nullptr,
        {{"Codigo", &xs::Int(), flags::Optional}, {"Mensagem", &xs::String(), flags::Optional | flags::Nillable}}};
    ContractClass derived{"Derivada", "Teste", &base, {{"Extra", &xs::String(), flags::Optional}}};
    // Both the parameter and the result are declared as Base, so a Derivada passed as item is a
    // subclass in the place of its base.
    InterfaceType intf{"IServico", "Teste", QUuid::createUuid(), {Operation{"Enviar", {{"item", &base}}, &base}}};
    TypeRegistry types;
    InvokableRegistry interfaces;

    DerivedService()
    {
        // The two classes get different namespaces on purpose, so that a test can see to which
        // class a written member belongs.
        types.RegisterXSClass(base, "urn:base", "Base");
        types.RegisterXSClass(derived, "urn:derivada", "Derivada");
        interfaces.RegisterInterface(intf, "urn:servico", "utf-8");
        // %operationName% is a placeholder for the operation's name, so one registration covers
        // the whole interface.
        interfaces.RegisterDefaultSOAPAction(intf, "urn:servico/%operationName%");
        interfaces.RegisterInvokeOptions(intf, TIntfInvokeOption::ioDocument);
    }
};

} // namespace

TEST(Serializer, ADerivedContractWritesItsBaseMembersFirstAndItsClassByName)
{
    // Declared before the operation, which uses its registries and interface, so that it is
    // destroyed after it.
    DerivedService service;
    const SoapOperation op(service.types, service.interfaces, service.intf, u"Enviar");
    // The item is created from the derived class although the parameter is declared as Base.
    auto item = std::make_unique<TRemotable>(service.derived);
    item->setInteger(u"Codigo", 3);
    item->setText(u"Mensagem", "ok");
    item->setText(u"Extra", "a mais");
    auto request = op.newRequest();
    request->setObject(u"item", std::move(item));

    const QByteArray xml = op.writeRequest(*request);
    // The inherited Codigo and Mensagem come ahead of Extra, as XML Schema requires when a type
    // extends another.
    EXPECT_EQ(test::bodyElements(xml), (QStringList{"Enviar", "item", "Codigo", "Mensagem", "Extra"}));
    QXmlStreamReader r(xml);
    QStringList namespaces;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && (r.name() == u"Codigo" || r.name() == u"Extra"))
            namespaces << r.namespaceUri().toString();
    // One namespace for each level of the hierarchy: Codigo keeps that of Base even though it was
    // written as part of a Derivada.
    EXPECT_EQ(namespaces, (QStringList{"urn:base", "urn:derivada"}));
    const auto back = op.readRequest(xml);
    // The parameter alone would lead the reader to build a Base, which has no member Extra; the
    // address shows that the derived descriptor was chosen.
    EXPECT_EQ(&back->object(u"item")->classType(), &service.derived) << "xsi:type names the derived class";
    EXPECT_EQ(test::dump(*back), test::dump(*request));
}
