#pragma once
// What every command of kavro-boleto shares: its exit statuses, the failure that ends it, its
// output, and reading its input files within a bound.
#include <QByteArray>
#include <QString>

#include <cstdio>

class QFileDevice;

namespace kavro::tools {

enum Saida { kOk = 0, kTituloInvalido = 1, kUsoIncorreto = 2, kFalhaPsp = 3, kFalhaGravacao = 4 };

// A failure that ends the program with its exit status and message.
struct Falha {
    Saida codigo;
    QString mensagem;
};

// A title file is a few kilobytes; a list of titles a few megabytes for tens of thousands.
// The bounds are far above any real one and keep a wrong file (a device, a dump) from filling
// the memory.
inline constexpr qint64 kTamanhoMaximoTitulo = 1024 * 1024;
inline constexpr qint64 kTamanhoMaximoLista = 64 * 1024 * 1024;

void Escrever(FILE* destino, const QString& texto);
// Why a file could not be opened, read or written, in Portuguese (Qt's own text is English).
QString MotivoDoArquivo(const QFileDevice& arquivo);
// The whole of a file, or of the standard input for "-", of at most `limite` bytes; a larger
// one is refused, naming it and the bound, without reading past the bound.
QByteArray LerArquivo(const QString& arquivo, qint64 limite);

} // namespace kavro::tools
