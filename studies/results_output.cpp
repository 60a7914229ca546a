// The results table handed on: the table and the graph saved, copied and printed.

#include <QFileInfo>
#include <QPainter>
#include <cmath>

#include "platform/desktop.h"
#include "platform/whole_file.h"
#include "studies/results_window.h"
#include "studies/study_graphs.h"

namespace halvora {

namespace {

// Reports a table file that could not be written, with its path and the reason WriteWholeFile
// returned.
void SayNotWritten(const QString& path, const QString& reason) {
  Desktop().MessageBox(
      QStringLiteral("Le fichier %1 n'a pas pu être enregistré\u00a0: %2").arg(path, reason),
      TMsgIcon::Error, TMsgButtons::Ok);
}

// When the printer names its failure, the message quotes it; an empty reason gives the short
// message alone.
void SayNotPrinted(const TPrinter& printer) {
  const QString why = printer.Failure();
  Desktop().MessageBox(why.isEmpty() ? QStringLiteral("L'impression n'a pas pu se faire.")
                                     : QStringLiteral("L'impression n'a pas pu se faire\u00a0: %1. "
                                                      "Un fichier de ce nom reste tel qu'il était.")
                                           .arg(why),
                       TMsgIcon::Error, TMsgButtons::Ok);
}

}  // namespace

void TTableau::Tout3Click() {
  SaveTable();
}

// Only a saved file marks the history clean and clears keptUnsaved_, so Unsaved stops asking; a
// cancelled or failed save leaves both as they were.
bool TTableau::SaveTable() {
  if (edited_) PlotTable();  // the cell being typed is in the file: it is in the history too
  if (!SaveTable(Rows())) return false;
  history_->setClean();
  keptUnsaved_ = false;
  return true;
}

// Returns false when the dialog is cancelled, when an existing file is not to be replaced, or when
// the write fails; rows are written as text with CRLF line ends.
bool TTableau::SaveTable(const QList<QStringList>& rows) {
  const std::optional<TSaveAnswer> answer =
      Desktop().SaveFileName({QStringLiteral("Enregistrer le tableau"),
                              {QStringLiteral("texte (*.txt *.TXT)"), QStringLiteral("autre (*)")},
                              0,
                              QStringLiteral("txt"),
                              QStringLiteral("tableaux")});
  if (!answer || answer->Path.isEmpty()) return false;
  QString path = answer->Path;
  const QFileInfo chosen(path);
  // ".txt" is added only under the first filter and to a name without an ending: "notes" becomes
  // "notes.txt", while "notes.csv" or a folder stays as chosen.
  if (answer->Filter == 0 && chosen.suffix().isEmpty() && !chosen.isDir())
    path += QStringLiteral(".txt");
  if (!MayReplace(path)) return false;
  // Written whole or not at all: a failed write leaves the old file as it was.
  const QByteArray bytes = TableText(kCaption, rows, QStringLiteral("\r\n")).toLocal8Bit();
  if (const std::optional<QString> why = WriteWholeFile(
          path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); })) {
    SayNotWritten(path, *why);
    return false;
  }
  // Only a file actually written joins the recent tables.
  NoteRecentTable(path);
  return true;
}

// The title line printed above the graph and the table: the study's name, then the time and the
// exercise code when present, joined by dashes, e.g. "Name — Temps : 12 — exercice A3".
QString TTableau::ResultsLine() const {
  QStringList parts{Shown().Name};
  if (!temps->text().isEmpty()) parts << QStringLiteral("Temps\u00a0: ") + temps->text();
  if (doc_.Exercise) parts << QStringLiteral("exercice ") + doc_.Exercise->Code;
  return parts.join(QStringLiteral(" — "));
}

void TTableau::Tout1Click() {
  Desktop().SetClipboardText(TableText(kCaption, Rows(), QStringLiteral("\n")));
}

void TTableau::leGraphique2Click() {
  SaveGraphPicture(*Graph1, ResultsLine());
}

void TTableau::leGraphique1Click() {
  CopyGraph(*Graph1);
}

// Without an installed printer, a PDF printer on a chosen file stands in, if the student agrees;
// null means there is nothing to print on.
std::unique_ptr<TPrinter> TTableau::OpenPrinter() {
  if (std::unique_ptr<TPrinter> printer = Desktop().DefaultPrinter()) return printer;
  if (Desktop().MessageBox(QStringLiteral("Aucune imprimante n'est installée. Voulez-vous "
                                          "enregistrer l'impression dans un fichier PDF\u00a0?"),
                           TMsgIcon::Warning, TMsgButtons::YesNo) != TModalResult::Yes)
    return nullptr;
  const std::optional<QString> path =
      ChooseFileToWrite({QStringLiteral("Impression dans un fichier PDF"),
                         {QStringLiteral("Fichier PDF (*.pdf)")},
                         0,
                         QStringLiteral("pdf"),
                         QStringLiteral("pdf")});
  if (!path) return nullptr;
  return Desktop().PdfPrinter(*path);
}

void TTableau::Graphique1Click() {
  const QImage bitmap = GraphBitmap(*Graph1);
  const QString title = ResultsLine();  // the study, the age, the exercise
  // One page routine draws both the preview and the real print, so they match.
  const TPrintPages pages = [&bitmap, &title](TPrinter& printer) {
    const int w = bitmap.width(), h = bitmap.height();
    const int pageWidth = printer.PageSize().width();
    // Four times the screen's size, unless that leaves less than three times across the page.
    double s = 4;
    // A 400-pixel graph on a 1000-pixel page: 980 < 1200, so s = 980 / 400 = 2.45 and the graph
    // fills the page less its 10-pixel margins; on a 5000-pixel page s stays 4, 1600 pixels wide.
    if (pageWidth - 20 < 3 * w) s = double(pageWidth - 20) / w;
    QPainter* painter = printer.BeginDoc();
    if (!painter) return false;
    // The page says what the graph dates, in the margin above it.
    QFont font = painter->font();
    font.setPixelSize(32);
    painter->setFont(font);
    painter->drawText(QRect(10, 0, pageWidth - 20, 48), Qt::AlignLeft | Qt::AlignVCenter, title);
    const int width = int(std::lrint(w * s)), height = int(std::lrint(h * s));
    // Centred across the page, starting just below the 48-pixel title band.
    painter->drawImage(QRect((pageWidth - width) / 2, 50, width, height), bitmap);
    return printer.EndDoc();
  };
  if (!Desktop().PreviewPrint(pages)) return;
  std::unique_ptr<TPrinter> printer = OpenPrinter();
  // A null printer means the PDF was declined or no file was chosen: nothing more is said.
  if (printer && !pages(*printer)) SayNotPrinted(*printer);
}

void TTableau::Tout2Click() {
  PrintTable();
}

void TTableau::PrintTable() {
  const TStringGrid& grid = *StringGrid1;
  std::vector<int> widths;
  for (int c = 0; c < grid.ColCount(); ++c) widths.push_back(grid.columnWidth(c) - 1);
  const TTablePrintLayout layout = PrintLayout(widths, grid.DefaultRowHeight());
  const QList<QStringList> rows = Rows();
  const QString results = ResultsLine();
  const QFont font = grid.font();
  // Upright, unless the table is wider than the page: then across.
  auto turn = [&layout](TPrinter& printer) {
    printer.SetLandscape(false);
    if (printer.PageSize().width() < layout.Wt) printer.SetLandscape(true);
  };
  const TPrintPages pages = [&](TPrinter& printer) {
    turn(printer);
    QPainter* painter = printer.BeginDoc();
    if (!painter) return false;
    painter->setFont(font);
    PrintTablePages(*painter, printer.PageSize(), kCaption, rows, layout,
                    [&printer] { printer.NewPage(); }, results);
    const bool printed = printer.EndDoc();
    // Upright again after each run, so the printer is not left turned across once the pages are
    // done.
    printer.SetLandscape(false);
    return printed;
  };
  if (!Desktop().PreviewPrint(pages)) return;
  std::unique_ptr<TPrinter> printer = OpenPrinter();
  if (!printer) return;
  // Turned before the width check, so a table is called too wide only when even a page turned
  // across cannot hold it, and the student may still print it.
  turn(*printer);
  if (printer->PageSize().width() < layout.Wt &&
      Desktop().MessageBox(
          QStringLiteral("Le tableau sélectionné est trop large, imprimer tout de même ?"),
          TMsgIcon::Warning, TMsgButtons::YesNo) != TModalResult::Yes)
    return;
  if (!pages(*printer)) SayNotPrinted(*printer);
}

}  // namespace halvora
