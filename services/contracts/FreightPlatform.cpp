/*
 * Declares the freight platform's result envelopes and pages when an operation first names them,
 * instead of listing them in each unit. A name ending in "2" is matched against a fixed table; the
 * matching row tells what the envelope holds, and that held type is looked up among the unit's
 * declarations or, for a page, declared on the spot. Because the look-up sees only what is
 * declared so far, a unit must declare its contracts, arrays and enumerations before the
 * operations whose envelopes hold them. Otherwise the envelope refers to a type known by name
 * only.
 */
#include "FreightPlatform.h"

#include "Namespaces.h"
#include "ServiceMetadata.h"
#include "platform/soap/SoapError.h"

namespace kavro::contracts {

using namespace soap;

namespace {

// Decides how the type of Objeto is found and whether the member is nillable.
enum class Holds { Builtin, Array, Contract, Enumeration, Page };

// What an envelope holds in Objeto: the XML name of T and the suffix that stands for T's
// namespace; for a page, the page's item and its suffix.
struct EnvelopeOf {
    // For an array this includes the "ArrayOf" prefix; for a page it is the bare item, so "CTe"
    // can stand in both a contract row and a page row.
    const char* objeto;
    const char* suffix;
    Holds holds;
};

// The platform's page namespace suffix, which every page's envelope name ends with.
constexpr const char* PageSuffix = "51p1vPsU";

// The row order is the order of envelopeNames(). An XML name may recur with another suffix or
// kind, since only the full envelope name has to be unique.
constexpr EnvelopeOf Envelopes[] = {
    {"AgrupamentoCarga", "YCIsJlsP", Holds::Contract},
    {"ArrayOfCargaAgrupadaAguardandoIntegracao", "VQbIXuKl", Holds::Array},
    {"ArrayOfCargaCancelamento", "g6I2ue_Sm", Holds::Array},
    {"ArrayOfCargaIntegracao", "VQbIXuKl", Holds::Array},
    {"ArrayOfCargaSituacao", "VQbIXuKl", Holds::Array},
    {"ArrayOfCarga", "VQbIXuKl", Holds::Array},
    {"ArrayOfDadosAverbacao", "_S2VakUsz", Holds::Array},
    {"ArrayOfDocumentacao", "oGuvdyq5", Holds::Array},
    {"ArrayOfEDINotfis", "YCIsJlsP", Holds::Array},
    {"ArrayOfProtocolos", "VQbIXuKl", Holds::Array},
    {"ArrayOfRateioFreteProduto", "knUzgH84", Holds::Array},
    {"ArrayOfSituacaoCTe", "pIzbOyUQ", Holds::Array},
    {"ArrayOfstring", "uHEDJ7Dj", Holds::Array},
    {"CTe", "_S2VakUsz", Holds::Contract},
    {"CTe", "pIzbOyUQ", Holds::Contract},
    {"CanhotoNotaFiscal", "6G1AQy_Sx", Holds::Contract},
    {"CargaCancelamento", "VQbIXuKl", Holds::Contract},
    {"Carga", "VQbIXuKl", Holds::Contract},
    {"Carga", "pqvO6z3K", Holds::Contract},
    {"CarregamentoPreCarga", "YCIsJlsP", Holds::Contract},
    {"DocumentosCTe", "pIzbOyUQ", Holds::Contract},
    {"FaturasCTe", "pIzbOyUQ", Holds::Contract},
    {"MDFe", "UBGeyIFJ", Holds::Contract},
    {"CTeAverbacao", "pIzbOyUQ", Holds::Page},
    {"CTeComplementar", "pIzbOyUQ", Holds::Page},
    {"CTeFatura", "pIzbOyUQ", Holds::Page},
    {"CTe", "pIzbOyUQ", Holds::Page},
    {"Canhoto", "6G1AQy_Sx", Holds::Page},
    {"CanhotoAvulso", "6G1AQy_Sx", Holds::Page},
    {"Carregamento", "YCIsJlsP", Holds::Page},
    {"DadosNotaFiscal", "gj5B5PAD", Holds::Page},
    {"MDFe", "UBGeyIFJ", Holds::Page},
    {"ModeloVeicular", "YCIsJlsP", Holds::Page},
    {"NotaFiscal", "6G1AQy_Sx", Holds::Page},
    {"Protocolos", "VQbIXuKl", Holds::Page},
    {"Protocolos", "oGuvdyq5", Holds::Page},
    {"RetornoAlteracaoPedido", "R2jBdO9H", Holds::Page},
    {"TipoCargaEmbarcador", "YCIsJlsP", Holds::Page},
    {"TipoOperacao", "YCIsJlsP", Holds::Page},
    {"Titulo", "pIzbOyUQ", Holds::Page},
    {"ValePedagio", "VQbIXuKl", Holds::Page},
    {"int", "", Holds::Page},
    {"ProtocoloMDFeManual", "UBGeyIFJ", Holds::Contract},
    {"Protocolos", "VQbIXuKl", Holds::Contract},
    {"RetornoSolicitacaoCancelamento", "TRAZTvlX", Holds::Enumeration},
    {"StatusMDFe", "CgwIm_SdB", Holds::Enumeration},
    {"boolean", "", Holds::Builtin},
    {"int", "", Holds::Builtin},
    {"string", "", Holds::Builtin},
};

struct EnumerationValues {
    const char* name;
    // A view that does not own its strings; it stays valid because the table below has static
    // storage.
    std::initializer_list<const char*> values;
};

const EnumerationValues KnownEnumerations[] = {
    {"TipoDocumentoRetorno", {"Nenhum", "PDF", "XML", "Todos"}},
    {"FormaAverbacaoCTE", {"Definitiva", "Provisoria"}},
    {"StatusMDFe",
     {"Todos", "EmDigitacao", "Pendente", "Enviado", "Autorizado", "EmEncerramento", "Encerrado", "EmCancelamento",
      "Cancelado", "Rejeicao", "EmitidoContingencia", "AguardandoCompraValePedagio", "EventoInclusaoMotoristaEnviado"}},
};

QString pageName(const EnvelopeOf& e)
{
    return QStringLiteral("PaginacaoOf") + QLatin1StringView(e.objeto) + QLatin1StringView(e.suffix);
}

// The row {"Carga", "VQbIXuKl", Contract} gives "RetornoOfCargaVQbIXuKl"; the page row {"int", ""}
// gives "RetornoOfPaginacaoOfint51p1vPsU".
QString envelopeName(const EnvelopeOf& e)
{
    if (e.holds == Holds::Page)
        return QStringLiteral("RetornoOf") + pageName(e) + QLatin1StringView(PageSuffix);
    return QStringLiteral("RetornoOf") + QLatin1StringView(e.objeto) + QLatin1StringView(e.suffix);
}

// Whether `name` is envelopeName(e), compared piece by piece: the look-up runs for the result of
// every operation while the units load, and building each candidate's name cost more than the
// rest of the registration.
bool hasEnvelopeName(const EnvelopeOf& e, QStringView name)
{
    const bool page = e.holds == Holds::Page;
    // The pieces must stay in the order in which envelopeName() and pageName() join them. An empty
    // piece matches and consumes nothing.
    for (const char* piece : {"RetornoOf", page ? "PaginacaoOf" : "", e.objeto, e.suffix, page ? PageSuffix : ""}) {
        const QLatin1StringView text(piece);
        if (!name.startsWith(text))
            return false;
        name = name.sliced(text.size());
    }
    // A remainder means another name: "RetornoOfint22" arrives here without its last "2", and the
    // "2" still left over rejects the row for int.
    return name.isEmpty();
}

// The namespace a suffix stands for, where it is known: the cargo service's data contracts,
// the page namespace, and the arrays namespace of ArrayOfstring. Empty otherwise.
QString namespaceOfSuffix(const QString& suffix)
{
    if (suffix == u"VQbIXuKl")
        return ns::objetosDeValor(u"WebService.Carga");
    if (suffix == QLatin1StringView(PageSuffix))
        return freight::sgt();
    if (suffix == u"uHEDJ7Dj")
        return ns::arrays();
    // Empty makes typeByXmlName() search the unregistered declarations instead.
    return {};
}

} // namespace

namespace freight {

QString sgt()
{
    return ns::dataContract(u"SGT.WebService");
}

QStringList envelopeNames()
{
    QStringList names;
    for (const EnvelopeOf& e : Envelopes)
        names.push_back(envelopeName(e));
    return names;
}

} // namespace freight

const SoapType& FreightUnit::typeByXmlName(const QString& xmlName, const QString& xmlNamespace)
{
    // Used only when no namespace is given. StatusMDFe, for example, is declared without a
    // namespace and its suffix has no known one, so the two meet here.
    const Declaration* match = nullptr;
    int unregistered = 0;
    for (const Declaration& d : declarations()) {
        if (d.xmlName() != xmlName)
            continue;
        if (!xmlNamespace.isEmpty() && d.xmlNamespace == xmlNamespace)
            return *d.type; // the first one: a type class comes before its element class
        if (xmlNamespace.isEmpty() && !d.registered()) {
            match = &d;
            ++unregistered;
        }
    }
    // With two or more candidates nothing tells which one is meant, so the type is left unresolved
    // rather than taken from the first.
    if (match && unregistered == 1)
        return *match->type;
    return unresolved(xmlName, xmlNamespace);
}

const ContractClass& FreightUnit::declarePage(const QString& item, const QString& itemSuffix)
{
    const QString xmlName = QStringLiteral("PaginacaoOf") + item + itemSuffix;
    // A page of values holds an array of the arrays namespace; a page of contracts the array
    // of the contract's own namespace.
    const bool ofValues = item == u"int";
    // Looked up before the page is declared, so the array must already exist in the unit. Item
    // "ValePedagio" with suffix "VQbIXuKl" looks for "ArrayOfValePedagio" in the cargo namespace,
    // and "int" for "ArrayOfint" in the arrays namespace.
    const SoapType& items =
        typeByXmlName(QStringLiteral("ArrayOf") + item, ofValues ? ns::arrays() : namespaceOfSuffix(itemSuffix));
    const ContractClass& page =
        declareClass({.name = xmlName + u'2',
                      .xmlName = xmlName,
                      .xmlNamespace = freight::sgt(),
                      .members = {optNil("Itens", items, item), opt("NumeroTotalDeRegistro", xs::Int())}});
    // The type class took the name with "2", which leaves the plain XML name free for the element
    // class.
    declareElement(xmlName, page);
    return page;
}

// Does not check whether the envelope exists already: it relies on being asked only for names that
// type() does not find. A second call for the same name would declare it again.
const SoapType* FreightUnit::declareOnDemand(QStringView name)
{
    // Only type classes are made on demand; the plain name comes into being as the element class
    // beside them.
    if (!name.endsWith(u'2'))
        return nullptr;
    for (const EnvelopeOf& e : Envelopes) {
        if (!hasEnvelopeName(e, name.chopped(1)))
            continue;
        const QString xmlName = name.chopped(1).toString();
        const QLatin1StringView objeto(e.objeto);
        const SoapType* held = nullptr;
        QString itemName;
        switch (e.holds) {
        case Holds::Builtin: held = &type(QString(objeto)); break;
        // Each page row has its own pair of item and suffix, so no two envelopes declare the same
        // page.
        case Holds::Page: held = &declarePage(objeto, QLatin1StringView(e.suffix)); break;
        // Drops the 7 characters of "ArrayOf": "ArrayOfCarga" gives the item name "Carga". The
        // array itself is then looked up like a contract or enumeration.
        case Holds::Array: itemName = objeto.sliced(7); [[fallthrough]];
        default: held = &typeByXmlName(objeto, namespaceOfSuffix(QLatin1StringView(e.suffix))); break;
        }
        // Of the built-in types only string can be nil; int, boolean and the enumerations are
        // optional but not nillable.
        const bool nillable = e.holds == Holds::Array || e.holds == Holds::Page || e.holds == Holds::Contract
            || (e.holds == Holds::Builtin && objeto == "string");
        // Declared after the held type because declaration order is registration order, so a page
        // is registered before its envelope.
        const ContractClass& envelope = declareClass(
            {.name = name.toString(),
             .xmlName = xmlName,
             .xmlNamespace = freight::sgt(),
             .members = {opt("CodigoMensagem", xs::Int()), optNil("DataRetorno", xs::String()),
                         optNil("Mensagem", xs::String()),
                         Member{"Objeto", held, flags::Optional | (nillable ? flags::Nillable : 0), itemName},
                         opt("Status", xs::Boolean())}});
        declareElement(xmlName, envelope);
        return &envelope;
    }
    return nullptr;
}

const InterfaceType& FreightUnit::declareService(QString name, QUuid guid, std::vector<Operation> operations)
{
    return declareToolkitService(*this, std::move(name), guid, std::move(operations), freight::sgt());
}

const ArrayType& FreightUnit::declareArrayOfstring()
{
    return declareArray("ArrayOfstring", ns::arrays(), xs::String());
}
// A page of int finds its items through this declaration, so it has to come before the first use
// of that page's envelope.
const ArrayType& FreightUnit::declareArrayOfint()
{
    return declareArray("ArrayOfint", ns::arrays(), xs::Int());
}
const ArrayType& FreightUnit::declareArrayOfanyType()
{
    return declareArray("ArrayOfanyType", ns::arrays(), xs::AnyType());
}
const ArrayType& FreightUnit::declareStreamBody()
{
    return declareArray("StreamBody", ns::message(), xs::UnsignedByte());
}

const EnumType& FreightUnit::declareEnumeration(QStringView name)
{
    for (const EnumerationValues& known : KnownEnumerations) {
        if (name != QLatin1StringView(known.name))
            continue;
        QStringList values;
        for (const char* value : known.values)
            values.push_back(QString::fromUtf8(value));
        // The empty namespace is what keeps the enumeration unregistered and lets typeByXmlName()
        // find it by name alone.
        return declareEnum(name.toString(), {}, std::move(values));
    }
    // Reached for an enumeration that has an envelope row but no listed values, such as
    // RetornoSolicitacaoCancelamento.
    throw ESOAPError(QStringLiteral("Os valores da enumeração %1 não são conhecidos.").arg(name.toString()));
}

} // namespace kavro::contracts
