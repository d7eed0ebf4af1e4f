#pragma once
// The shipping-import screen, on which a warehouse operator ships a sales order by reading the
// bar codes of its boxes.

#include "framework/forms/C_Form5.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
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

class TF_ImportaExpedicaoPedido : public forms::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ImportaExpedicaoPedido(QWidget* parent = nullptr);

    // Shows the screen. Modal: refused with a warning when the server's clock and the
    // workstation's differ by more than 3 hours, and destroyed once closed or refused.
    // Modeless: shown at once, no clock check; closing only hides it.
    void ExibirTela(bool modal);

    // Tool bar
    QToolButton* bValidaPedido;
    QToolButton* bValidaCodigoBarras;
    QToolButton* bExpedir;
    QToolButton* bEstornar;

    // The order
    QGroupBox* GroupBox1;
    QWidget* Panel1;
    QLabel* Label1;
    QLineEdit* EdtPedido;
    ui::DbGrid* DBGrid1;

    // The boxes
    QGroupBox* GroupBox2;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    ui::CxMemo* cxMemoCodigoBarras;
    // Below the memo: how many lines the last box check accepted and how many it rejected.
    QLabel* lblResultadoEtiquetas;
    QWidget* TabSheet3;
    ui::CxGrid* cxGrid1;

    QLabel* pnlProcessamento;

    db::Query* Q_Pedido;
    // The box check looks a whole batch of lines up at once, and writes the lines it accepted
    // into the selection table at once.
    db::Query* Q_ValidaEtiquetas;
    db::Query* Q_InsereEtiquetas;
    db::Query* Q_InsereCodigoBarra;
    db::Query* Q_Expedicao;
    db::Query* Q_expedir;
    db::Query* Q_Estornar;

    // The event handlers; errors leave them as exceptions, which the connections pass to the
    // application's exception handler.
    void bValidaPedidoClick();
    void bValidaCodigoBarrasClick();
    void bExpedirClick();
    void bEstornarClick();
    void EdtPedidoChange();
    void EdtPedidoExit();

protected:
    void FormShow() override;

private:
    // The boxes the last box check accepted, as looked up, and the order they were checked for.
    struct CheckedBoxes {
        double pedido = 0;
        QStringList caixas;
    };

    void buildToolBar();
    void buildOrderGroup();
    void buildBoxesGroup();
    void buildQueries();
    void connectHandlers();
    // Looks up every memo line, marks the lines it cannot accept and writes the accepted ones
    // into the selection table; `rejected` receives the indexes of the marked lines.
    void checkLines(QStringList& accepted, std::vector<int>& rejected);
    // The same for the lines [from, to) of `linhas`; `seen` holds the box numbers accepted so far.
    void checkBatch(const QList<QStringView>& linhas, qsizetype from, qsizetype to, int empresaPedido, QSet<QStringView>& seen,
                    QStringList& accepted, std::vector<int>& rejected);
    // Writes box numbers into the selection table, in their order.
    void insertSelection(std::span<const QStringView> caixas);
    // Shows the counts below the memo (the memo colours the lines by the states the check gave them).
    void showCheckResult(qsizetype accepted, const std::vector<int>& rejected);
    // Empties the selection table.
    void clearSelection();
    // Refuses a shipment of boxes that were not checked for the order being shipped.
    void requireBoxesCheckedFor(double pedido) const;
    // Writes this screen's accepted boxes into the selection table again: the module's other
    // screens share the table and may have written their own boxes since this screen's check.
    void writeSelection(const QStringList& caixas);
    // Reopens the shipment summary for the validated order.
    void openExpedicao();
    // Reopens the shipment summary and enables the reversal when the order has shipped boxes.
    void refreshExpedicao();
    // Shows or hides the wait panel and lets it be drawn.
    void setProcessing(bool visible);

    // The order number the last successful validation read, which every statement of the
    // screen receives; empty while the order is not validated.
    std::optional<double> validatedOrder_;
    std::optional<CheckedBoxes> checkedBoxes_;
    // A box check, shipment or reversal is running: it processes pending events (to draw the
    // wait panel, behind a message box), and none may be started again meanwhile.
    bool actionRunning_ = false;
};

// The screen most recently created by Ex_F_ImportaExpedicaoPedido (empty once destroyed).
extern QPointer<TF_ImportaExpedicaoPedido> F_ImportaExpedicaoPedido;

} // namespace kavro::shipping
