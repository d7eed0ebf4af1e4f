// Contracts of the services: what a contract frees when it is destroyed and in which order, and
// what a fresh contract writes.

#include "RegisteredUnits.h"
#include "SoapSupport.h"

#include "soap_codec/SoapOperation.h"

#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::soap;
using kavro::test::registered;

namespace {

using DestructionLog = std::vector<QString>;

// A contract that logs its label when destroyed. A derived destructor's body runs before that of
// its base, so a parent is logged ahead of the children TRemotable frees.
class TrackedContract : public TRemotable {
public:
    TrackedContract(const ContractClass& c, QString label, DestructionLog& log)
        : TRemotable(c), label_(std::move(label)), log_(log)
    {}
    ~TrackedContract() override { log_.push_back(label_); }

private:
    QString label_;
    // Held by reference, so the log must outlive the contract; the tests declare it outside the
    // block that owns the objects.
    DestructionLog& log_;
};

// The same probe for a decimal member. Its value, 1.5, is not checked by the tests.
class TrackedDecimal : public TXSDecimal {
public:
    TrackedDecimal(QString label, DestructionLog& log) : TXSDecimal(u"1.5"), label_(std::move(label)), log_(log) {}
    ~TrackedDecimal() override { log_.push_back(label_); }

private:
    QString label_;
    DestructionLog& log_;
};

const contracts::ContractUnit& ravex()
{
    return registered().unit(u"WSIntegracaoRavex");
}

} // namespace

// vlPeso is assigned before destinatarios but expected after it, which shows that the order of
// destruction does not follow the order of assignment.
TEST(Contracts, DestroyingAContractFreesItsWholeTreeOnceArraysFirst)
{
    DestructionLog log;
    {
        auto programacao = std::make_unique<TrackedContract>(ravex().contractClass(u"programacao"), "programacao", log);
        programacao->setDecimal(u"vlPeso", std::make_unique<TrackedDecimal>("vlPeso", log));
        ObjectArray destinatarios;
        const ContractClass& destinatario = ravex().contractClass(u"DestinatarioProgramacao");
        auto primeiro = std::make_unique<TrackedContract>(destinatario, "destinatario 1", log);
        primeiro->setDecimal(u"vlProdutoDestinatario",
                             std::make_unique<TrackedDecimal>("valor do destinatario 1", log));
        destinatarios.push_back(std::move(primeiro));
        destinatarios.push_back(nullptr); // an empty slot is skipped
        destinatarios.push_back(std::make_unique<TrackedContract>(destinatario, "destinatario 3", log));
        programacao->setObjects(u"destinatarios", std::move(destinatarios));
        // The setters take ownership by move. An entry here would mean that one of them had
        // destroyed its object early.
        EXPECT_TRUE(log.empty());
    }
    // The whole list is compared, so a leaked object shows up as a missing label. The value of
    // destinatario 1 goes with its owner, before destinatario 3.
    EXPECT_EQ(log,
              (DestructionLog{"programacao", "destinatario 1", "valor do destinatario 1", "destinatario 3", "vlPeso"}));
}

TEST(Contracts, ADerivedContractFreesItsOwnChildrenBeforeThoseOfItsBasePart)
{
    DestructionLog log;
    const contracts::ContractUnit& apisul = registered().unit(u"ApisulLog");
    const ContractClass& mensagem = apisul.contractClass(u"RetornoMensagem");
    // Builds an array with one logging item, so each label in the result stands for one whole
    // array member.
    const auto array = [&](const char* label) {
        ObjectArray items;
        items.push_back(std::make_unique<TrackedContract>(mensagem, label, log));
        return items;
    };
    {
        // A plain TRemotable, which logs nothing itself: the log holds just the three array items.
        TRemotable retorno(apisul.contractClass(u"RetornoInsereSMP2"));
        // The base model's member comes first among the members...
        ASSERT_EQ(retorno.classType().member(0).name, "MensagensErro");
        retorno.setObjects(u"MensagensErro", array("erro"));
        retorno.setObjects(u"MensagensAviso", array("aviso"));
        retorno.setObjects(u"MensagensSucesso", array("sucesso"));
        // The cast comes before the shift because 1 << 40 does not fit a 32-bit int; the value is
        // 1099511627776.
        retorno.setInteger(u"IdSMP", qint64(1) << 40);
    }
    // ...and is freed last, with the base part.
    EXPECT_EQ(log, (DestructionLog{"aviso", "sucesso", "erro"}));
}

TEST(Contracts, DestructionDropsTheReferenceToAnEmbeddedSchema)
{
    // The test keeps its own shared reference, so the count starts at 1 and the document survives
    // the contracts.
    auto schema = std::make_shared<const TXMLDocument>(
        QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"NewDataSet\"/>"));
    {
        TRemotable resultado(ravex().contractClass(u"sgrAdicionarProgramacaoResult"));
        auto dataset = std::make_unique<TRemotable>(ravex().contractClass(u"ReturnDataset"));
        dataset->setDocument(u"schema", schema);
        // The schema now hangs two levels down: resultado owns the dataset, and the dataset holds
        // the reference.
        resultado.setObject(u"ReturnDataset", std::move(dataset));
        EXPECT_EQ(schema.use_count(), 2);
    }
    // Back to 1, so destroying the outer contract reached the nested one and released its share.
    EXPECT_EQ(schema.use_count(), 1);
}

TEST(Contracts, AFreshContractWritesItsRequiredMembersAndNoOptionalOne)
{
    const auto& units = registered();
    SoapOperation autenticar(units.types, units.interfaces, ravex().interfaceType(u"SiviraFullWebServiceSoap"),
                             u"Autenticar");
    auto response = autenticar.newResponse();
    // Nothing is set on this Retorno2, yet Id is expected in the output because it is required;
    // the optional members stay out.
    response->setObject(u"AutenticarResult", std::make_unique<TRemotable>(ravex().contractClass(u"Retorno2")));
    EXPECT_EQ(test::bodyElements(autenticar.writeResponse(*response)),
              (QStringList{"AutenticarResponse", "AutenticarResult", "Id"}));

    // Writing an empty string or zero is a value like any other.
    TRemotable* retorno = response->object(u"AutenticarResult");
    // retorno is a borrowed pointer and response still owns the object. A null QString counts as
    // assigned, so what decides is whether the setter was called, not the content.
    retorno->setText(u"Mensagem", QString());
    retorno->setText(u"Identificador", QString());
    EXPECT_EQ(test::bodyElements(autenticar.writeResponse(*response)),
              (QStringList{"AutenticarResponse", "AutenticarResult", "Id", "Mensagem", "Identificador"}));

    // A structure without flags writes every member, empty or not.
    const contracts::ContractUnit& cep = units.unit(u"WS_CEP");
    SoapOperation consulta(units.types, units.interfaces, cep.interfaceType(u"ISDMCep"), u"ConsultaCep");
    auto answer = consulta.newResponse();
    ObjectArray enderecos;
    // No member is set, but the six that WS_CEP declares with req are expected all the same, in
    // the order of their declaration.
    enderecos.push_back(std::make_unique<TRemotable>(cep.contractClass(u"CepStruct")));
    answer->setObjects(u"return", std::move(enderecos));
    // "item" is the element around the single array entry; a second entry would add another "item"
    // with its six members.
    EXPECT_EQ(test::bodyElements(consulta.writeResponse(*answer)),
              (QStringList{"ConsultaCepResponse", "return", "item", "cod_munic", "cep", "endereco", "uf", "nome_munic",
                           "bairro"}));
}

// Differs from the empty CepStruct above, whose unset texts are written as empty elements: here
// the required value is an object, and without one the writer has to refuse.
TEST(Contracts, ARequiredValueWithoutObjectCannotBeWritten)
{
    const auto& units = registered();
    SoapOperation roteiro(units.types, units.interfaces, ravex().interfaceType(u"SiviraFullWebServiceSoap"),
                          u"ImportarRoteiroViagem");
    auto request = roteiro.newRequest();
    auto viagem = std::make_unique<TRemotable>(ravex().contractClass(u"RoteiroViagem"));
    ObjectArray coordenadas;
    // The coordinate is left blank on purpose and sits inside an array inside Roteiro, so the
    // writer must descend to it before it can fail.
    coordenadas.push_back(std::make_unique<TRemotable>(ravex().contractClass(u"CoordenadaRoteiro")));
    viagem->setObjects(u"Coordenadas", std::move(coordenadas));
    request->setObject(u"Roteiro", std::move(viagem));
    // Caught by hand instead of with EXPECT_THROW, because the message is examined too. FAIL() is
    // reached only if writing succeeds.
    try {
        roteiro.writeRequest(*request);
        FAIL() << "a coordinate without latitude was written";
    } catch (const ESOAPError& e) {
        // Checks just that the member is named, so the rest of the wording may change; the full
        // message is printed if the check fails.
        EXPECT_TRUE(e.message().contains(u"Latitude")) << e.message().toStdString();
    }
}
