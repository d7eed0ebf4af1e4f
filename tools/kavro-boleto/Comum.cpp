/*
 * Moves bytes between the commands and the outside: UTF-8 text out to a C stream, and an input
 * file or the standard input in, read block by block under a size bound. A failed read leaves as a
 * Falha with the invalid-title status, its message worded through MotivoDoArquivo when the opening
 * is what failed.
 */
#include "Comum.h"

#include <QFile>
#include <QFileInfo>

namespace kavro::tools {

// Flushed on each call, so the text is out even if the program ends abruptly afterwards.
void Escrever(FILE* destino, const QString& texto)
{
    const QByteArray utf8 = texto.toUtf8();
    std::fwrite(utf8.constData(), 1, std::size_t(utf8.size()), destino);
    std::fflush(destino);
}

QString MotivoDoArquivo(const QFileDevice& f)
{
    switch (f.error()) {
    case QFileDevice::OpenError:
        // OpenError alone does not tell a missing file from one that exists but cannot be opened,
        // so the disk is asked.
        return QFileInfo::exists(f.fileName()) ? QStringLiteral("o arquivo não pode ser aberto.")
                                               : QStringLiteral("o arquivo ou a pasta não existe.");
    case QFileDevice::PermissionsError:
        return QStringLiteral("sem permissão.");
    case QFileDevice::ReadError:
        return QStringLiteral("falha de leitura.");
    case QFileDevice::WriteError:
        return QStringLiteral("falha de gravação.");
    case QFileDevice::ResourceError:
        return QStringLiteral("sem espaço em disco ou sem recursos do sistema.");
    case QFileDevice::RenameError:
        return QStringLiteral("não foi possível dar ao arquivo o seu nome final.");
    default:
        return QStringLiteral("falha de entrada e saída (código %1).").arg(int(f.error()));
    }
}

QByteArray LerArquivo(const QString& arquivo, qint64 limite)
{
    const bool entrada = arquivo == u"-";
    const QString nome = entrada ? QStringLiteral("a entrada padrão") : arquivo;
    QFile f(arquivo);
    const bool aberto = entrada ? f.open(stdin, QIODevice::ReadOnly) : f.open(QIODevice::ReadOnly);
    if (!aberto)
        throw Falha{kTituloInvalido, QStringLiteral("Não foi possível ler %1: %2").arg(nome, MotivoDoArquivo(f))};
    QByteArray dados;
    char bloco[65536];
    for (;;) {
        const qint64 lidos = f.read(bloco, sizeof bloco);
        if (lidos < 0)
            throw Falha{kTituloInvalido, QStringLiteral("Não foi possível ler %1: falha de leitura.").arg(nome)};
        if (lidos == 0)
            break;
        dados.append(bloco, lidos);
        // Tested after each block: a file of exactly `limite` bytes passes, and memory holds at
        // most one 64 KiB block more than the bound. The wording follows the bound, where a value
        // other than kTamanhoMaximoTitulo reads as a list.
        if (dados.size() > limite)
            throw Falha{kTituloInvalido, QStringLiteral("%1 tem mais de %2 MiB, muito além de qualquer %3: recusado.")
                                             .arg(entrada ? QStringLiteral("A entrada padrão") : arquivo)
                                             .arg(limite / (1024 * 1024))
                                             .arg(limite == kTamanhoMaximoTitulo ? QStringLiteral("título")
                                                                                 : QStringLiteral("lista de títulos"))};
    }
    return dados;
}

} // namespace kavro::tools
