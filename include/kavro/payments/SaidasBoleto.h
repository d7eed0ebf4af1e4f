#pragma once
// The slip outputs of a title: preview, printing, PDF files and pictures. Each chooses the
// title's layout, fills it (the QR block included) and frees it on every way out; a title
// that cannot make a valid slip raises EBoletoErro and nothing is printed or written.
//
// They are free functions over the title rather than members of TTitulo for the same reason
// as the PIX operations: the title belongs to the slip component below this layer.
#include <kavro/payments/Export.h>

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

namespace kavro::slips {

class TTitulo;

// Shows the slip in the print preview until the user closes it.
KAVRO_PAYMENTS_API void Visualizar(const TTitulo& titulo);
// Prints the slip on the workstation's default printer.
KAVRO_PAYMENTS_API void Imprimir(const TTitulo& titulo);

// Checks the title as the outputs do, writing nothing: the bar code and the digitable line,
// every field inside its box, the instruction lines, the PIX code's CRC and amount. Raises
// EBoletoErro with what an output would raise.
KAVRO_PAYMENTS_API void VerificarBoleto(const TTitulo& titulo);

// Writes the slip to a PDF file in the workstation's temporary folder and returns its full
// path: "Tit" + NossoNumero + NumeroDocumento + the digits of the current date and time
// (dd/mm/yyyy hh:mm:ss) + ".pdf", e.g. Tit123913122025231542.pdf; characters that cannot be in
// a file name (path separators among them) become "_". Where that file already exists (the
// same title written twice within one second), "-2", "-3"... goes before ".pdf": a file
// written before is never replaced. `MensagemInstrucao` gets the
// instruction lines of the slip. Unless `OrigemGeracao` is exactly "A", the slip's printer
// becomes the first installed printer whose name holds "PDF" in any case (none: unchanged).
// An `Operacao` starting with "I" also prints the slip on that printer; with "V" it also shows
// the preview; anything else writes the file only. Any failure raises, and no path is returned.
KAVRO_PAYMENTS_API QString GerarPDF(const TTitulo& titulo, const QString& Operacao, const QString& OrigemGeracao,
                                    QStringList& MensagemInstrucao);
// Writes the slip to `caminho` as a PDF, one A4 page; the file appears only once complete.
KAVRO_PAYMENTS_API void GravarPDFBoleto(const TTitulo& titulo, const QString& caminho);
// Writes the slip as a PDF to a device open for writing.
KAVRO_PAYMENTS_API void GravarPDFBoleto(const TTitulo& titulo, QIODevice& destino);

// The slips of many titles in one PDF, a page each, in the order they are added.
class KAVRO_PAYMENTS_API TArquivoBoletos {
public:
    // `destino` open for writing, kept until Concluir.
    explicit TArquivoBoletos(QIODevice& destino);
    ~TArquivoBoletos();
    TArquivoBoletos(const TArquivoBoletos&) = delete;
    TArquivoBoletos& operator=(const TArquivoBoletos&) = delete;

    // The title's slip as the next page. A title that cannot make a valid slip raises
    // EBoletoErro and adds nothing; the file goes on with the next.
    void Adicionar(const TTitulo& titulo);
    int Paginas() const;
    // Ends the file; raises when no page was added (a PDF needs one).
    void Concluir();

private:
    struct TEstado;
    std::unique_ptr<TEstado> estado_;
};

// The first page of the general layout TBoleto, whatever the title's bank, as a monochrome
// picture of the A4 page at 96 pixels per inch (794 × 1123).
KAVRO_PAYMENTS_API QImage ImagemBoleto(const TTitulo& titulo);
// The compensation slip cut from ImagemBoleto: from pixel row 720 down, from column 35 up to
// column 762 (not included).
KAVRO_PAYMENTS_API QImage ImagemFichaCompensacao(const TTitulo& titulo);

} // namespace kavro::slips
