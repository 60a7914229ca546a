/*
 * Builds a print preview dialog around a QPrintPreviewWidget, which calls the caller's paint
 * function on the printer whenever it needs its pages. A toolbar moves between pages and zooms,
 * and the Print and Close buttons only accept or reject the dialog. Page moves go through the
 * preview widget and then ShowPosition. The previewChanged signal also calls ShowPosition, so the
 * page label and the previous and next arrows follow every change of page count or current page.
 */
#include "platform/print_preview.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace halvora {

TPrintPreview::TPrintPreview(QPrinter& printer, std::function<void(QPrinter&)> paint,
                             QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("Apercu"));
  setWindowTitle(QStringLiteral("Aperçu avant impression"));
  Pages = new QPrintPreviewWidget(&printer, this);
  Pages->setObjectName(QStringLiteral("Pages"));
  // The paint function is moved into the lambda, so the dialog keeps its own copy. Each repaint of
  // the preview draws every page again on the printer the widget passes.
  connect(Pages, &QPrintPreviewWidget::paintRequested, this,
          [paint = std::move(paint)](QPrinter* target) { paint(*target); });

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("Outils"));
  // Creates a toolbar action with its object name, tooltip and shortcut; an empty QKeySequence
  // leaves the action without a shortcut.
  auto add = [&](const char* name, const QString& text, const QString& tip,
                 const QKeySequence& key) {
    QAction* action = bar->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(tip);
    action->setShortcut(key);
    return action;
  };
  Precedente = add("Precedente", QStringLiteral("◀"), QStringLiteral("Page précédente"),
                   QKeySequence(Qt::Key_PageUp));
  Position = new QLabel(bar);
  Position->setObjectName(QStringLiteral("Position"));
  Position->setMinimumWidth(90);
  Position->setAlignment(Qt::AlignCenter);
  bar->addWidget(Position);
  Suivante = add("Suivante", QStringLiteral("▶"), QStringLiteral("Page suivante"),
                 QKeySequence(Qt::Key_PageDown));
  bar->addSeparator();
  PageEntiere = add("PageEntiere", QStringLiteral("Page entière"),
                    QStringLiteral("Montrer la page entière"), QKeySequence());
  LargeurPage = add("LargeurPage", QStringLiteral("Largeur de la page"),
                    QStringLiteral("Montrer la page sur toute la largeur"), QKeySequence());
  Agrandir = add("Agrandir", QStringLiteral("Agrandir"), QStringLiteral("Agrandir l'aperçu"),
                 QKeySequence::ZoomIn);
  Reduire = add("Reduire", QStringLiteral("Réduire"), QStringLiteral("Réduire l'aperçu"),
                QKeySequence::ZoomOut);
  connect(Precedente, &QAction::triggered, this, [this] {
    // ShowPosition runs right after the move, so the label and the arrows show the new page at
    // once.
    Pages->setCurrentPage(Pages->currentPage() - 1);
    ShowPosition();
  });
  connect(Suivante, &QAction::triggered, this, [this] {
    Pages->setCurrentPage(Pages->currentPage() + 1);
    ShowPosition();
  });
  connect(PageEntiere, &QAction::triggered, Pages, &QPrintPreviewWidget::fitInView);
  connect(LargeurPage, &QAction::triggered, Pages, &QPrintPreviewWidget::fitToWidth);
  connect(Agrandir, &QAction::triggered, this, [this] { Pages->zoomIn(); });
  connect(Reduire, &QAction::triggered, this, [this] { Pages->zoomOut(); });
  // previewChanged also covers a repaint that changes the page count, so the label stays in step
  // even when no toolbar action was used.
  connect(Pages, &QPrintPreviewWidget::previewChanged, this, &TPrintPreview::ShowPosition);

  auto* buttons = new QDialogButtonBox(this);
  Imprimer = buttons->addButton(QStringLiteral("Imprimer…"), QDialogButtonBox::AcceptRole);
  Imprimer->setObjectName(QStringLiteral("Imprimer"));
  Imprimer->setToolTip(QStringLiteral("Imprimer ces pages"));
  Fermer = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
  Fermer->setObjectName(QStringLiteral("Fermer"));
  Fermer->setToolTip(QStringLiteral("Fermer l'aperçu sans imprimer"));
  // Imprimer is the default button, so pressing Enter accepts the dialog.
  Imprimer->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->addWidget(bar);
  layout->addWidget(Pages, 1);
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(6, 0, 6, 0);
  bottom->addWidget(buttons);
  layout->addLayout(bottom);

  // Most of the screen: a page is read, not glimpsed.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize available = screen ? screen->availableSize() : QSize(1024, 768);
  // The width is 90% of the available width but at most 1000 pixels, and the height is 90% of the
  // available height. Without a primary screen a 1024×768 area is assumed, which gives 921×691.
  resize(std::min(1000, available.width() * 9 / 10), available.height() * 9 / 10);
}

void TPrintPreview::ShowPosition() {
  const int count = Pages->pageCount();
  // The current page is clamped into 1..count, or to 0 when there are no pages. With 0 pages the
  // label reads "Page 0 / 0" and both arrows are disabled; with 3 pages on page 3, only Precedente
  // stays enabled.
  const int page = std::clamp(Pages->currentPage(), count > 0 ? 1 : 0, count);
  Position->setText(QStringLiteral("Page %1 / %2").arg(page).arg(count));
  Precedente->setEnabled(page > 1);
  Suivante->setEnabled(page < count);
}

}  // namespace halvora
