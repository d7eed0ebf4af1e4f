#pragma once
// The shipping-import screen, on which a warehouse operator ships a sales order by reading the
// bar codes of its boxes.

#include "OrderItems.h"
#include "framework/forms/C_Form5.h"

#include <QPointer>
#include <QStringList>

#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace kavro::db {
class Query;
}
namespace kavro::ui {
class CxGrid;
class CxMemo;
class DbGrid;
} // namespace kavro::ui

namespace kavro::shipping {

struct LineVerdict;
class WaitPanel;

class TF_ImportaExpedicaoPedido : public forms::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ImportaExpedicaoPedido(QWidget* parent = nullptr);
    ~TF_ImportaExpedicaoPedido() override;

    // Shows the screen. Modal: refused with a warning when the server's clock and the
    // workstation's differ by more than 3 hours; returns once it is closed or refused, and its
    // owner then destroys it. Modeless: shown at once, no clock check; closing only hides it.
    void ExibirTela(bool modal);

    // The event handlers; errors leave them as exceptions, which the connections pass to the
    // application's exception handler.
    void bValidaPedidoClick();
    void bValidaCodigoBarrasClick();
    void bExpedirClick();
    void bEstornarClick();
    void EdtPedidoChange();
    void EdtPedidoExit();
    // A box read: the operator (or the scanner) ended line `line` of the memo with Enter.
    void cxMemoCodigoBarrasLineEntered(int line);
    // Lines pasted into the memo.
    void cxMemoCodigoBarrasLinesPasted();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tool bar; each button also has a function key (F2, F5, F9, Shift+F9), named in its hint.
    QToolButton* bValidaPedido = nullptr;
    QToolButton* bValidaCodigoBarras = nullptr;
    QToolButton* bExpedir = nullptr;
    QToolButton* bEstornar = nullptr;

    // The order
    QGroupBox* GroupBox1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EdtPedido = nullptr;
    ui::DbGrid* DBGrid1 = nullptr;

    // The boxes
    QGroupBox* GroupBox2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    ui::CxMemo* cxMemoCodigoBarras = nullptr;
    // Beside the memo: each item of the order with the boxes counted against it.
    QLabel* lblItensPedido = nullptr;
    QListWidget* lstItensPedido = nullptr;
    // Below the memo: its lines accepted, rejected, not yet checked and shipped.
    QLabel* lblResultadoEtiquetas = nullptr;
    QWidget* TabSheet3 = nullptr;
    ui::CxGrid* cxGrid1 = nullptr;

    WaitPanel* pnlProcessamento = nullptr;

    db::Query* Q_Pedido = nullptr;
    // The box check looks a whole batch of lines up at once, and writes the lines it accepted
    // into the selection table at once.
    db::Query* Q_ValidaEtiquetas = nullptr;
    db::Query* Q_InsereEtiquetas = nullptr;
    db::Query* Q_InsereCodigoBarra = nullptr;
    db::Query* Q_Expedicao = nullptr;
    db::Query* Q_expedir = nullptr;
    db::Query* Q_Estornar = nullptr;
    // The order's items, with the boxes each asks for and those shipped.
    db::Query* Q_ItensPedido = nullptr;
    // The code of a product, for the mark of a box of a product the order does not have.
    db::Query* Q_CodigoProduto = nullptr;
    // Empties the selection table; kept, as the others, so that a server keeps it prepared.
    db::Query* selectionClear_ = nullptr;

    // An accepted box, named by the tag of its memo line: its product and its weights.
    struct CheckedBox {
        qint64 produto = 0;
        double peso = 0;
        double tara = 0;
    };
    // The memo as it stands.
    struct MemoSummary {
        int accepted = 0;
        int rejected = 0;
        int unchecked = 0; // lines with text that no check has judged
        int shipped = 0;
        std::vector<int> acceptedByItem; // by the order's item (OrderItems)
        double peso = 0;
        double tara = 0;
        QStringList acceptedBoxes; // the accepted lines' box numbers, in line order
    };

    void buildToolBar();
    void buildOrderGroup();
    void buildBoxesGroup();
    void buildQueries();
    void connectHandlers();

    // Checks the lines `which` of `lines` (the memo's, as they were when the check began) against
    // the validated order, marks and colours them, and writes the accepted ones into the selection
    // table. `acceptedBefore` are the boxes accepted before. A long check shows its progress and
    // can be cancelled. Then the counts and the items show the memo as it stands, one sound tells
    // what the check found, and "&Expedir" is enabled when there is something to ship (not after
    // a check an error stopped: it stays as it was).
    void checkLines(const QStringList& lines, const std::vector<int>& which, const QStringList& acceptedBefore,
                    bool showProgress);
    // Lines of the memo read and not yet checked, with the boxes already accepted.
    void checkNewLines(const std::vector<int>& which, const QStringList& acceptedBefore);
    void applyVerdicts(const std::vector<LineVerdict>& verdicts);
    // Forgets what every line was found to be: the order they were checked for is no longer the
    // one on the screen.
    void forgetChecks();

    // With `boxes`, also the accepted lines' box numbers.
    MemoSummary summarize(bool boxes = false) const;
    // The boxes shipped for the validated order, as the summary counts them.
    int shippedBoxes() const;
    // Shows the memo's counts and each item's progress; returns what it showed.
    MemoSummary showMemoState();

    // Empties the selection table.
    void clearSelection();
    // Writes the boxes to ship into the selection table, in their order.
    void writeSelection(const QStringList& caixas);
    // Reopens the shipment summary and the order's items for the validated order.
    void openExpedicao();
    // The same, and enables the reversal when the order has shipped boxes.
    void refreshExpedicao();
    // Shows or hides the wait panel of a shipment or a reversal and lets it be drawn.
    void setProcessing(bool visible);

    // The focus goes where the next read belongs: the memo, ready for a new line, once an order
    // is validated; else the order field, its text selected so that a new read replaces it.
    void focusForNextRead();
    void returnToOrderField();
    // A read that starts where none belongs (the summary) goes where the next read does; a tab
    // chosen by its Alt key takes the focus into its page.
    bool redirectRead(QObject* watched, QEvent* event);

    // The order number the last successful validation read, which every statement of the
    // screen receives; empty while the order is not validated.
    std::optional<double> validatedOrder_;
    // The order field was edited since the last validation.
    bool orderFieldEdited_ = false;
    // The order the memo's lines were checked for.
    std::optional<double> checkedOrder_;
    int empresaPedido_ = 0;
    OrderItems items_;
    // The boxes accepted since the memo's lines were last checked anew, by tag.
    std::vector<CheckedBox> checkedBoxes_;
    // A box check, shipment or reversal is running: it processes pending events (to draw the
    // wait panel, behind a message box), and none may be started again meanwhile.
    bool actionRunning_ = false;
    // Each read is checked the moment its Enter arrives (the setting CHECK ON READ).
    bool checkOnRead_ = true;
    // The screen itself is moving the focus: that is no exit of the order field.
    bool movingFocus_ = false;
    // The counts follow the operator's edits a moment later, once per burst of typing.
    QTimer* memoStateTimer_ = nullptr;
};

// The screen most recently created by Ex_F_ImportaExpedicaoPedido (empty once destroyed).
extern QPointer<TF_ImportaExpedicaoPedido> F_ImportaExpedicaoPedido;

} // namespace kavro::shipping
