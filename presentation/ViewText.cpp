#include "presentation/ViewText.h"

#include "common/TextElements.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/NamedControls.h"
#include "presentation/PresentationWindow.h"
#include "service/QuestionElement.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Miscelleanous {

namespace {

// No rule is longer than this, however narrow the font.
constexpr int LongestRule = 4000;

double fontPoints(const QWidget* view) {
    const QFont font = view->font();
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? NamedControls::ToPoints(view, font.pixelSize()) : 8;
}

} // namespace

ViewContext ContextOf(PresentationWindow& main, const QWidget* view) {
    ViewContext context;
    context.MemberId = main.Account().UserId;
    context.Language = TextElements::CurrentMenuLanguage();
    context.TeamsNode = main.TeamsNode();
    if (view != nullptr) {
        context.ViewWidth = NamedControls::WidthPoints(view);
        context.FontSize = fontPoints(view);
        double line = view->width();
        if (const auto* box = qobject_cast<const QPlainTextEdit*>(view)) {
            // The text's room: the box less its frame, the document's margins and the scroll bar
            // that a long text brings along. Taken from the box's own width, which a view not
            // shown yet already has, while its viewport is only sized when shown.
            line = box->width() - 2 * box->frameWidth() - 2 * box->document()->documentMargin() -
                   box->verticalScrollBar()->sizeHint().width();
        }
        const QFontMetricsF metrics(view->font());
        context.DashesPerLine = std::max(1, int(line / metrics.horizontalAdvance(u'-')));
        context.EqualsPerLine = std::max(1, int(line / metrics.horizontalAdvance(u'=')));
    }
    return context;
}

QString ViewContext::Rule(QChar c, int n) const {
    QString rule = Miscelleanous::Rule(c, n, WidthFactor(ViewWidth, FontSize));
    const int fit = c == u'=' ? EqualsPerLine : c == u'-' ? DashesPerLine : 0;
    if (fit > 0 && rule.size() > fit)
        rule.truncate(fit);
    return rule;
}

namespace {

QString bounded(const ViewContext& context, const QString& text) {
    return context.WholeFields && context.FieldBound >= 0 ? ShownText::Bounded(text, context.FieldBound)
                                                          : text;
}

// Notes what a field took, where the context measures.
QString took(const ViewContext& context, const QString& given, QString shown) {
    if (context.Sizes != nullptr)
        context.Sizes->append({given.size(), shown.size()});
    return shown;
}

} // namespace

QString ViewContext::Field(const QString& text) const {
    return took(*this, text,
                WholeFields ? ShownText::WholeField(bounded(*this, text)) : ShownText::FieldLine(text));
}

QString ViewContext::Text(const QString& text) const {
    return took(*this, text, bounded(*this, text));
}

ViewContext Whole(ViewContext context, const std::function<QString(const ViewContext&)>& render) {
    context.WholeFields = true;
    // Measured with each field within the viewer's bound, so that measuring never builds more
    // than the fields' number of bounds.
    QList<ViewContext::FieldSize> sizes;
    ViewContext measuring = context;
    measuring.FieldBound = ShownText::Bound;
    measuring.Sizes = &sizes;
    const qsizetype total = render(measuring).size();
    if (total <= ShownText::Bound)
        return context;
    qsizetype own = total;
    QList<qsizetype> given;
    given.reserve(sizes.size());
    for (const ViewContext::FieldSize& size : std::as_const(sizes)) {
        own -= size.Shown;
        given << size.Given;
    }
    // A field cut short ends in a blank line and the note; an isolate may set it apart.
    const qsizetype note = ShownText::Bounded(QStringLiteral("  "), 1).size() + 24;
    context.FieldBound = FieldShare(std::move(given), ShownText::Bound - own, note);
    return context;
}

qsizetype FieldShare(QList<qsizetype> given, qsizetype room, qsizetype note) {
    std::sort(given.begin(), given.end());
    qsizetype used = 0;
    for (qsizetype i = 0; i < given.size(); ++i) {
        const qsizetype left = given.size() - i;
        // This field and every longer one take the same share of what is left: where this one
        // fits its share whole, it is shown whole; else each of them is cut to the share.
        if (given[i] <= (room - used) / left) {
            used += given[i];
            continue;
        }
        return std::max<qsizetype>(0, (room - used) / left - note);
    }
    return given.isEmpty() ? 0 : given.last();
}

double WidthFactor(double viewWidth, double fontSize) {
    if (!(fontSize > 0) || !(viewWidth >= 0))
        return 1;
    return (viewWidth / 330.0) * (8.0 / fontSize);
}

QString Rule(QChar c, int n, double factor) {
    const double length = std::nearbyint(factor * n); // a half goes to the even neighbour
    if (!(length > 0))
        return {};
    return QString(int(std::min(length, double(LongestRule))), c);
}

void AppendSingleBreaks(QString& out, const QString& text) {
    // Copied a line at a time: explanations run to megabytes.
    const QStringView view(text);
    qsizetype from = 0;
    for (qsizetype lf = view.indexOf(u'\n'); lf >= 0; lf = view.indexOf(u'\n', from)) {
        out += view.mid(from, lf - from);
        if (lf == 0 || view[lf - 1] != u'\r')
            out += u'\r';
        from = lf + 1;
    }
    out += view.mid(from);
}

QString SingleBreaks(QString text) {
    if (!text.contains(QLatin1Char('\n')))
        return text;
    QString result;
    AppendSingleBreaks(result, text);
    return result;
}

QString TextForView(const QDomNode& element, const QString& field, const QString& sourceLang,
                    const QString& targetLang) {
    return SingleBreaks(QuestionElement::ReadText(element, field, sourceLang, targetLang));
}

QString TextWithNotesForView(const QDomNode& element, const QString& field, const QString& sourceLang,
                             const QString& targetLang) {
    return SingleBreaks(QuestionElement::ReadTextWithNotes(element, field, sourceLang, targetLang));
}

double WindowScale(const QWidget* window) {
    // The main window declares itself by the interface it implements.
    const auto* main = dynamic_cast<const PresentationWindow*>(window);
    if (main == nullptr)
        return 1;
    const double scale = main->WindowScale();
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

} // namespace Miscelleanous
