#pragma once
// The slip layouts: A4 portrait pages in the form a Brazilian payer knows. One page per title,
// from top to bottom: the payer's receipt, the registration copy (only when the title asks for
// it and the layout has one), and the compensation slip with the bar code, separated by cut
// lines. The three parts share one grid of fields; the compensation slip starts 720 design
// pixels from the top of the page.
//
// TBoleto is the general layout; it carries a picture box in each part, where the payment
// code above this layer puts the PIX QR code. TBoletoSemRegistro, TBoleto104 and TBoleto021
// are the layouts of billing without registration, of Caixa and of Banestes.
#include "EncaixeTexto.h"
#include "Relatorio.h"

#include <QString>
#include <memory>
#include <vector>

namespace kavro::slips {

class TTitulo;
class TBanco;

// The three parts of a slip, from the top of the page.
enum class TParteBoleto { Recibo, FichaRegistro, Compensacao };

class TBoletoLayout : public TRelatorio {
public:
    explicit TBoletoLayout(const TTitulo& titulo);
    ~TBoletoLayout() override;

    // The layout's class name, as the choice of layouts knows it.
    virtual QString Nome() const = 0;

    // Fills every field from the title and the rules of its bank, the instruction memos
    // included, and fits each field in its box (EncaixeTexto.h). Raises EBoletoErro for a title
    // that cannot make a valid slip, or one with a value that does not fit its field, naming it.
    void Preencher();
    // The instruction memos of the printed parts, at their width and size as they are now (the
    // QR block narrows them): raises EBoletoErro, saying how many lines fit, when a memo holds
    // more lines than its box. Drawing checks the same; a caller checks here before it writes.
    void ConferirEncaixe() const;
    // Every text the page prints, in page design pixels, with the box it must stay in.
    std::vector<TTextoImpresso> TextosDaPagina() const;
    bool Preenchido() const { return valores_ != nullptr; }

    // True when the registration copy is printed: the title asks for it and the layout has one.
    bool ImprimeFichaRegistro() const;

    const TTitulo& Titulo() const { return titulo_; }
    const QString& CodigoBarras() const;
    const QString& LinhaDigitavel() const;

    int Paginas() const override { return 1; }
    void DesenharPagina(QPainter& painter, int pagina) const override;

    // The three parts and their instruction memos.
    TQRBand QRSubDetail1;      // payer's receipt
    TQRBand QRFichaRegistro;   // registration copy
    TQRBand bandDetalhe;       // compensation slip
    TQRMemo txtInstrucoes;
    TQRMemo txtInstrucoes2;
    TQRMemo txtInstrucoes3;

protected:
    virtual bool TemFichaRegistro() const { return true; }
    // The picture printed in a part, if the layout has one there.
    virtual const TQRImage* ImagemDaParte(TParteBoleto) const { return nullptr; }
    // Lines a bank demands on the receipt, under its caption.
    virtual QStringList AvisoNoRecibo() const { return {}; }

private:
    struct TValores;
    std::vector<TParteBoleto> PartesImpressas() const;
    const TQRBand& BandaDaParte(TParteBoleto parte) const;
    const TQRMemo& MemoDaParte(TParteBoleto parte) const;
    TTextoImpresso InstrucoesDaParte(TParteBoleto parte) const;
    std::vector<TTextoImpresso> TextosDaParte(TParteBoleto parte) const;
    void DesenharParte(QPainter& painter, TParteBoleto parte) const;

    const TTitulo& titulo_;
    std::unique_ptr<TValores> valores_;
};

class TBoleto : public TBoletoLayout {
public:
    explicit TBoleto(const TTitulo& titulo);
    QString Nome() const override { return QStringLiteral("TBoleto"); }

    TQRImage ImgQRCode;    // on the receipt
    TQRImage ImgQRCode2;   // on the registration copy
    TQRImage ImgQRCode3;   // on the compensation slip

protected:
    const TQRImage* ImagemDaParte(TParteBoleto parte) const override;
};

// Billing without registration has nothing registered at the bank, so no registration copy.
class TBoletoSemRegistro : public TBoletoLayout {
public:
    using TBoletoLayout::TBoletoLayout;
    QString Nome() const override { return QStringLiteral("TBoletoSemRegistro"); }

protected:
    bool TemFichaRegistro() const override { return false; }
};

// Caixa prints its customer-service numbers on the payer's receipt.
class TBoleto104 : public TBoletoLayout {
public:
    using TBoletoLayout::TBoletoLayout;
    QString Nome() const override { return QStringLiteral("TBoleto104"); }

protected:
    QStringList AvisoNoRecibo() const override;
};

class TBoleto021 : public TBoletoLayout {
public:
    using TBoletoLayout::TBoletoLayout;
    QString Nome() const override { return QStringLiteral("TBoleto021"); }
};

} // namespace kavro::slips
