/*
 * Turns the raw bytes of a list of titles into numbered entries, whichever of four shapes they
 * come in: one JSON object, a JSON array, JSON objects one per line, or CSV. LerLista picks the
 * shape from the first non-blank byte and, for an object, from whether the whole text parses. What
 * spoils the list as a whole is thrown as ETituloJson, while a fault confined to one title is kept
 * in that entry's `erro` so the others can still be used. CSV cells are typed by their column's
 * name and placed in nested objects by its dotted path.
 */
#include "ListaTitulos.h"
#include "TituloJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace kavro::tools {

namespace {

QString Posicao(int linha, int numero)
{
    return QStringLiteral("linha %1 (título %2)").arg(linha).arg(numero);
}

// The JSON type of a CSV column, by the title member it names; every other member is text.
enum class TTipoColuna { Texto, Inteiro, Numero, Logico, Linhas };

// Matches the full dotted path, case included. A numeric or logical member missing from these
// lists arrives as JSON text, so a new one must be added here.
TTipoColuna TipoDaColuna(const QString& caminho)
{
    static const QStringList inteiros = {
        QStringLiteral("CobrancaRegistrada"),          QStringLiteral("EmissaoQrCode.Gerar"),
        QStringLiteral("EmissaoQrCode.Ambiente"),      QStringLiteral("EmissaoQrCode.TimeOut"),
        QStringLiteral("EmissaoQrCode.DiasPagarAposVenc"), QStringLiteral("EmissaoQrCode.MultaModaliade"),
        QStringLiteral("EmissaoQrCode.JurosModaliade"), QStringLiteral("EmissaoQrCode.DescontoModaliade"),
        QStringLiteral("EmissaoQrCode.TempoExpiracao")};
    static const QStringList numeros = {
        QStringLiteral("ValorDocumento"),             QStringLiteral("EmissaoQrCode.CodigoBanco"),
        QStringLiteral("EmissaoQrCode.ValorOriginal"), QStringLiteral("EmissaoQrCode.ValorAbatimento"),
        QStringLiteral("EmissaoQrCode.MultaValorPerc"), QStringLiteral("EmissaoQrCode.JurosValorPerc"),
        QStringLiteral("EmissaoQrCode.DescontoValorPerc")};
    if (inteiros.contains(caminho))
        return TTipoColuna::Inteiro;
    if (numeros.contains(caminho))
        return TTipoColuna::Numero;
    if (caminho == u"EmissaoQrCode.AlterarValor")
        return TTipoColuna::Logico;
    if (caminho == u"Instrucoes")
        return TTipoColuna::Linhas;
    return TTipoColuna::Texto;
}

// A cell as the member's JSON value. A cell that is not of the member's type stays text, so
// that the title's reader refuses it naming the member.
QJsonValue ValorDaCelula(const QString& caminho, const QString& celula)
{
    bool ok = false;
    switch (TipoDaColuna(caminho)) {
    case TTipoColuna::Inteiro: {
        const int n = celula.trimmed().toInt(&ok);
        return ok ? QJsonValue(n) : QJsonValue(celula);
    }
    case TTipoColuna::Numero: {
        // A decimal point or, as Brazilian spreadsheets write it, a decimal comma.
        QString texto = celula.trimmed();
        // The comma is converted only when there is no point: "1234,56" gives 1234.56, while
        // "1.234,56" keeps both marks, fails to convert and stays text.
        if (!texto.contains(u'.'))
            texto.replace(u',', u'.');
        const double n = texto.toDouble(&ok);
        return ok ? QJsonValue(n) : QJsonValue(celula);
    }
    case TTipoColuna::Logico: {
        const QString texto = celula.trimmed().toLower();
        if (texto == u"true" || texto == u"sim" || texto == u"1")
            return true;
        if (texto == u"false" || texto == u"nao" || texto == u"não" || texto == u"0")
            return false;
        return celula;
    }
    case TTipoColuna::Linhas: {
        QJsonArray linhas;
        // The CSV reader keeps carriage returns inside quotes, so CRLF is reduced to LF here
        // before splitting; otherwise each line but the last would end in a stray one.
        for (const QString& l : QString(celula).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n'))
            linhas.append(l);
        return linhas;
    }
    case TTipoColuna::Texto:
        break;
    }
    return celula;
}

// Follows the path one name at a time, creating objects as needed: "EmissaoQrCode.Gerar" opens or
// reuses EmissaoQrCode and sets Gerar in it.
void Definir(QJsonObject& objeto, const QString& caminho, const QJsonValue& valor)
{
    const qsizetype ponto = caminho.indexOf(u'.');
    if (ponto < 0) {
        objeto.insert(caminho, valor);
        return;
    }
    const QString nome = caminho.left(ponto);
    QJsonObject dentro = objeto.value(nome).toObject();
    Definir(dentro, caminho.mid(ponto + 1), valor);
    // `dentro` is a copy, so it has to be put back for the change to reach `objeto`; the members
    // set by earlier columns are kept.
    objeto.insert(nome, dentro);
}

struct TRegistroCsv {
    int linha = 0;   // where the record starts, from 1
    QStringList celulas;
};

// RFC 4180: cells between separators, a cell in double quotes may hold separators, line
// breaks and doubled quotes.
std::vector<TRegistroCsv> LerRegistros(const QString& texto, QChar separador, QString& erro)
{
    std::vector<TRegistroCsv> registros;
    TRegistroCsv atual{1, {}};
    QString celula;
    bool entreAspas = false;
    // Tells a blank line, which is skipped, from a record whose only cell is empty, such as a line
    // holding just "".
    bool registroIniciado = false;
    int linha = 1;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (entreAspas) {
            if (c == u'"') {
                // A doubled quote stands for one quote and the cell goes on: "a ""b""" reads as a
                // "b".
                if (i + 1 < texto.size() && texto[i + 1] == u'"') {
                    celula += u'"';
                    ++i;
                } else {
                    entreAspas = false;
                }
            } else {
                if (c == u'\n')
                    ++linha;
                celula += c;
            }
            continue;
        }
        // A quote opens a quoted cell only at its start; in 5" pipe it is an ordinary character.
        if (c == u'"' && celula.isEmpty()) {
            entreAspas = true;
            registroIniciado = true;
        } else if (c == separador) {
            atual.celulas << celula;
            celula.clear();
            registroIniciado = true;
        } else if (c == u'\r') {
            // Dropped outside quotes, so CRLF and LF end a record alike.
            continue;
        } else if (c == u'\n') {
            if (registroIniciado || !celula.isEmpty()) {
                atual.celulas << celula;
                registros.push_back(atual);
            }
            celula.clear();
            ++linha;
            atual = TRegistroCsv{linha, {}};
            registroIniciado = false;
        } else {
            celula += c;
            registroIniciado = true;
        }
    }
    if (entreAspas)
        erro = QStringLiteral("aspas abertas na linha %1 e nunca fechadas").arg(atual.linha);
    // The last record counts even without a final line break.
    if (registroIniciado || !celula.isEmpty()) {
        atual.celulas << celula;
        registros.push_back(atual);
    }
    return registros;
}

TLista LerCsv(const QString& texto)
{
    const QString cabecalho = texto.section(u'\n', 0, 0);
    // Guessed from the header line alone: semicolons win only if they outnumber commas, and a tie,
    // such as a single column, means comma.
    const QChar separador = cabecalho.count(u';') > cabecalho.count(u',') ? u';' : u',';
    QString erro;
    const std::vector<TRegistroCsv> registros = LerRegistros(texto, separador, erro);
    // Checked before the records are used, because an unclosed quote swallows the rest of the text
    // into one cell.
    if (!erro.isEmpty())
        throw ETituloJson(QStringLiteral("CSV inválido: %1.").arg(erro));
    if (registros.empty())
        throw ETituloJson(QStringLiteral("A lista está vazia."));
    QStringList colunas;
    for (const QString& c : registros[0].celulas)
        colunas << c.trimmed();
    // A trailing separator in the header is enough to cause this, as it adds an empty name.
    if (colunas.contains(QString()))
        throw ETituloJson(QStringLiteral("CSV inválido: o cabeçalho (linha 1) tem uma coluna sem nome."));

    TLista lista{TFormatoLista::Csv, {}};
    // Record 0 is the header, so the index is also the title's number.
    for (std::size_t r = 1; r < registros.size(); ++r) {
        const TRegistroCsv& registro = registros[r];
        TEntradaLista entrada;
        entrada.numero = int(r);
        entrada.posicao = Posicao(registro.linha, entrada.numero);
        if (registro.celulas.size() != colunas.size()) {
            entrada.erro = QStringLiteral("a linha tem %1 coluna(s) e o cabeçalho %2.").arg(registro.celulas.size()).arg(colunas.size());
        } else {
            // An empty cell leaves its member out of the object instead of setting it to empty
            // text.
            for (qsizetype c = 0; c < colunas.size(); ++c)
                if (!registro.celulas[c].isEmpty())
                    Definir(entrada.objeto, colunas[c], ValorDaCelula(colunas[c], registro.celulas[c]));
        }
        lista.entradas.push_back(std::move(entrada));
    }
    return lista;
}

TLista LerLinhasJson(const QByteArray& dados)
{
    TLista lista{TFormatoLista::LinhasJson, {}};
    const QList<QByteArray> linhas = dados.split('\n');
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QByteArray linha = linhas[i].trimmed();
        if (linha.isEmpty())
            continue;
        TEntradaLista entrada;
        entrada.numero = int(lista.entradas.size()) + 1;
        entrada.posicao = Posicao(int(i) + 1, entrada.numero);
        QJsonParseError erro;
        const QJsonDocument documento = QJsonDocument::fromJson(linha, &erro);
        if (erro.error != QJsonParseError::NoError)
            entrada.erro = QStringLiteral("JSON inválido na coluna %1: %2.").arg(erro.offset + 1).arg(MotivoJson(erro.error));
        else if (!documento.isObject())
            entrada.erro = QStringLiteral("o título deve ser um objeto JSON.");
        else
            entrada.objeto = documento.object();
        lista.entradas.push_back(std::move(entrada));
    }
    return lista;
}

} // namespace

TLista LerLista(const QByteArray& bruto)
{
    QByteArray dados = bruto;
    // The byte order mark would otherwise be taken as the first byte and send a JSON list to the
    // CSV reader.
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados.remove(0, 3);
    const QByteArray inicio = dados.trimmed().left(1);
    if (inicio.isEmpty())
        throw ETituloJson(QStringLiteral("A lista está vazia."));

    if (inicio == "[") {
        QJsonParseError erro;
        const QJsonDocument documento = QJsonDocument::fromJson(dados, &erro);
        // A syntax error refuses the whole array, unlike JSON lines, where each line is parsed on
        // its own.
        if (erro.error != QJsonParseError::NoError)
            throw ETituloJson(QStringLiteral("JSON inválido na posição %1: %2.").arg(erro.offset).arg(MotivoJson(erro.error)));
        TLista lista{TFormatoLista::ListaJson, {}};
        const QJsonArray titulos = documento.array();
        for (qsizetype i = 0; i < titulos.size(); ++i) {
            TEntradaLista entrada;
            entrada.numero = int(i) + 1;
            entrada.posicao = QStringLiteral("título %1").arg(entrada.numero);
            if (titulos[i].isObject())
                entrada.objeto = titulos[i].toObject();
            else
                entrada.erro = QStringLiteral("o título deve ser um objeto JSON.");
            lista.entradas.push_back(std::move(entrada));
        }
        if (lista.entradas.empty())
            throw ETituloJson(QStringLiteral("A lista está vazia."));
        return lista;
    }
    if (inicio == "{") {
        // One object is a single title; objects one per line are JSON lines.
        QJsonParseError erro;
        const QJsonDocument documento = QJsonDocument::fromJson(dados, &erro);
        if (erro.error == QJsonParseError::NoError && documento.isObject()) {
            TLista lista{TFormatoLista::Titulo, {}};
            lista.entradas.push_back({1, QStringLiteral("título 1"), documento.object(), {}});
            return lista;
        }
        // The whole did not parse, so this is either JSON lines or one broken title. It is taken
        // as lines only if the first line closes its object and more text follows; a broken title
        // spread over lines, starting with a lone "{", gets the parse error of the whole text.
        const QByteArray primeira = dados.trimmed().split('\n').first().trimmed();
        if (!primeira.endsWith('}') || primeira.size() == dados.trimmed().size())
            throw ETituloJson(QStringLiteral("JSON inválido na posição %1: %2.").arg(erro.offset).arg(MotivoJson(erro.error)));
        return LerLinhasJson(dados);
    }
    return LerCsv(QString::fromUtf8(dados));
}

} // namespace kavro::tools
