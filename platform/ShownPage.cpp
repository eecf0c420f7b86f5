#include "platform/ShownPage.h"

#include "platform/UnbrokenRuns.h"

#include <gumbo.h>

#include <QByteArray>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <vector>

#include <link.h>
#include <pthread.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

// ---- Reading the page within bounds ----

// The parser's tree builder takes, for every character and tag it reads, time that grows with what
// stands open at that moment: 2,000 open formatting elements before a megabyte of text, or 20,000
// of them that differ in an attribute, hold it for seconds, and no count of the raw page says how
// much stands open without reading it as the parser does. So the parser gets a page of at most
// MaxParsedCharacters, and at most ParseBudget of the thread's CPU time and ParseMemory of memory
// to read it (a real page of that length takes a tenth of that time); a page it has not read then
// is past the bounds, and its text is read from its first TextReadCharacters instead (from fewer
// where even those hold the parser).
constexpr qsizetype MaxParsedCharacters = 1000000;
constexpr qsizetype TextReadCharacters = 65536;
constexpr long ParseBudgetNanoseconds = 400 * 1000 * 1000;
constexpr long ParseReminderNanoseconds = 10 * 1000 * 1000;
constexpr size_t ParseMemory = 256 * 1024 * 1024;
constexpr size_t ArenaBlock = 1024 * 1024;

// The parse is cut where it stands, by a signal of the thread's CPU-time clock, or by the arena
// when its memory is spent. Everything the parser holds lies in the arena, which goes whole, and
// its own code takes no lock and keeps nothing else: cut while the thread runs that code, the
// parse leaves nothing behind. The thread may be elsewhere when the signal comes: in the arena, in
// the system's allocator, in a function of the C library the parser called, or in the loader that
// finds such a function the first time it is called, each of which may hold a lock or a state of
// its own. Then the cut only waits: the arena makes it when the parser next asks it for memory,
// and the signal, repeated, makes it once it finds the thread in the parser's code.
enum ParseState : int { NotParsing, Parsing, CutPending };
thread_local sigjmp_buf t_cut;
thread_local std::atomic<int> t_state{NotParsing};

[[noreturn]] void cutTheParse() {
    siglongjmp(t_cut, 1);
}

// Where the parser's code lies in memory: the loaded segment of its library that holds its
// entry. Empty where that segment holds the program's own code too (a parser linked into the
// program): a signal could not tell the one from the other, and only the arena cuts.
struct CodeRange {
    uintptr_t begin = 0;
    uintptr_t end = 0;
    bool holds(uintptr_t at) const { return at >= begin && at < end; }
};
CodeRange g_parserCode;

CodeRange codeSegmentOf(uintptr_t at) {
    struct Search {
        uintptr_t at;
        CodeRange found;
    } search{at, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* object, size_t, void* data) {
            auto* search = static_cast<Search*>(data);
            for (int i = 0; i < object->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = object->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0)
                    continue;
                const uintptr_t begin = object->dlpi_addr + segment.p_vaddr;
                if (search->at >= begin && search->at < begin + segment.p_memsz) {
                    search->found = {begin, begin + segment.p_memsz};
                    return 1;
                }
            }
            return 0;
        },
        &search);
    return search.found;
}

uintptr_t interruptedAt(const void* context) {
    const auto* machine = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return uintptr_t(machine->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return uintptr_t(machine->uc_mcontext.pc);
#else
    // Not known here: the arena alone cuts.
    return 0;
#endif
}

void onBudgetSpent(int, siginfo_t*, void* context) {
    const int state = t_state.load();
    if (state == NotParsing)
        return;
    if (g_parserCode.holds(interruptedAt(context)))
        cutTheParse();
    t_state.store(CutPending);
}

void* allocate(void* userdata, size_t size);

// A real-time signal of its own, which nothing else of the program uses.
int budgetSignal() {
    static const int number = [] {
        const CodeRange parser = codeSegmentOf(reinterpret_cast<uintptr_t>(&gumbo_parse_with_options));
        if (!parser.holds(reinterpret_cast<uintptr_t>(&allocate)))
            g_parserCode = parser;
        const int chosen = SIGRTMIN + 4;
        struct sigaction action {};
        action.sa_sigaction = onBudgetSpent;
        // A signal that comes after its parse has ended interrupts no call of the thread's.
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(chosen, &action, nullptr);
        return chosen;
    }();
    return number;
}

// Memory for the parser that is given back all at once: each block begins with the one before.
struct Arena {
    char* last = nullptr;
    char* at = nullptr;
    size_t left = 0;
    size_t taken = 0;

    ~Arena() {
        while (last) {
            char* previous = *reinterpret_cast<char**>(last);
            std::free(last);
            last = previous;
        }
    }
};

void* allocate(void* userdata, size_t size) {
    // The parser asks here between two of its steps, with nothing of it half done.
    if (t_state.load() == CutPending)
        cutTheParse();
    auto* arena = static_cast<Arena*>(userdata);
    constexpr size_t Alignment = alignof(std::max_align_t);
    size = std::max<size_t>((size + Alignment - 1) / Alignment * Alignment, Alignment);
    if (size > arena->left) {
        const size_t block = std::max(size + Alignment, ArenaBlock);
        char* memory = arena->taken + block <= ParseMemory ? static_cast<char*>(std::malloc(block)) : nullptr;
        if (memory == nullptr)
            cutTheParse();
        *reinterpret_cast<char**>(memory) = arena->last;
        arena->last = memory;
        arena->at = memory + Alignment;
        arena->left = block - Alignment;
        arena->taken += block;
    }
    void* given = arena->at;
    arena->at += size;
    arena->left -= size;
    return given;
}

void deallocate(void*, void*) {}

// The tree of a page as the parser read it, or none where it did not read it within the bounds.
class ParsedPage {
public:
    explicit ParsedPage(const QString& page) : m_utf8(page.toUtf8()) {
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = budgetSignal();
        event._sigev_un._tid = gettid();
        timer_t timer{};
        // Without its bound the parser is not asked at all.
        if (timer_create(CLOCK_THREAD_CPUTIME_ID, &event, &timer) != 0)
            return;
        GumboOptions options = kGumboDefaultOptions;
        options.allocator = allocate;
        options.deallocator = deallocate;
        options.userdata = &m_arena;
        options.max_errors = 0;
        GumboOutput* volatile output = nullptr;
        // A cut returns here with the thread's signal mask as it was.
        if (sigsetjmp(t_cut, 1) == 0) {
            // The thread may have been started with its signals blocked (a thread inherits the
            // mask of the one that starts it, a program that of its parent): the bound's own is
            // let through while the parser reads.
            sigset_t bound;
            sigemptyset(&bound);
            sigaddset(&bound, event.sigev_signo);
            sigset_t callers;
            pthread_sigmask(SIG_UNBLOCK, &bound, &callers);
            t_state.store(Parsing);
            itimerspec budget{};
            budget.it_value.tv_nsec = ParseBudgetNanoseconds;
            // Repeated, so that a cut that had to wait is made soon after.
            budget.it_interval.tv_nsec = ParseReminderNanoseconds;
            timer_settime(timer, 0, &budget, nullptr);
            output = gumbo_parse_with_options(&options, m_utf8.constData(), size_t(m_utf8.size()));
            t_state.store(NotParsing);
            timer_delete(timer);
            pthread_sigmask(SIG_SETMASK, &callers, nullptr);
        } else {
            t_state.store(NotParsing);
            timer_delete(timer);
        }
        m_output = output;
    }
    ParsedPage(const ParsedPage&) = delete;
    ParsedPage& operator=(const ParsedPage&) = delete;

    const GumboNode* Document() const { return m_output ? m_output->document : nullptr; }

private:
    QByteArray m_utf8; // the tree points into it
    Arena m_arena;
    GumboOutput* m_output = nullptr;
};

// ---- What is written, and where ----

bool isOneOf(GumboTag tag, std::initializer_list<GumboTag> tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Elements whose content no reader sees: it is never written, nor read for the page's text. A
// drawing (SVG) is a picture; a formula (MathML) is read as its text, but for the notes it may
// carry for programs.
bool holdsNothingShown(const GumboNode* node) {
    if (node->type == GUMBO_NODE_TEMPLATE)
        return true;
    const GumboElement& element = node->v.element;
    if (element.tag_namespace == GUMBO_NAMESPACE_SVG)
        return true;
    if (element.tag_namespace == GUMBO_NAMESPACE_MATHML)
        return element.tag == GUMBO_TAG_ANNOTATION_XML;
    return isOneOf(element.tag, {GUMBO_TAG_HEAD, GUMBO_TAG_TITLE, GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE,
                                 GUMBO_TAG_TEMPLATE, GUMBO_TAG_IFRAME, GUMBO_TAG_NOEMBED, GUMBO_TAG_NOFRAMES,
                                 GUMBO_TAG_SELECT, GUMBO_TAG_DATALIST, GUMBO_TAG_TEXTAREA, GUMBO_TAG_CANVAS,
                                 GUMBO_TAG_VIDEO, GUMBO_TAG_AUDIO, GUMBO_TAG_MAP});
}

// The element of Qt's rich text a parsed element is written as, or GUMBO_TAG_UNKNOWN where it is
// left out (its content is written all the same). Sections of a page are blocks, as they are to a
// reader.
GumboTag writtenAs(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_B:
    case GUMBO_TAG_BIG:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_CITE:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DFN:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_FONT:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_I:
    case GUMBO_TAG_KBD:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_NOBR:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_S:
    case GUMBO_TAG_SAMP:
    case GUMBO_TAG_SMALL:
    case GUMBO_TAG_SPAN:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_SUB:
    case GUMBO_TAG_SUP:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TT:
    case GUMBO_TAG_U:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_VAR:
        return tag;
    case GUMBO_TAG_DEL:
    case GUMBO_TAG_STRIKE:
        return GUMBO_TAG_S;
    case GUMBO_TAG_INS:
        return GUMBO_TAG_U;
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_DIR:
        return GUMBO_TAG_UL;
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_PLAINTEXT:
        return GUMBO_TAG_PRE;
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
        return GUMBO_TAG_DIV;
    default:
        return GUMBO_TAG_UNKNOWN;
    }
}

bool isTableStructure(GumboTag tag) {
    return isOneOf(tag, {GUMBO_TAG_TABLE, GUMBO_TAG_TBODY, GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT, GUMBO_TAG_TR});
}

// Elements Qt's rich text lays out as blocks, through which it moves no paragraph out of another.
bool isQtBlock(GumboTag tag) {
    return isOneOf(tag,
                   {GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_CAPTION, GUMBO_TAG_CENTER, GUMBO_TAG_DD, GUMBO_TAG_DIV,
                    GUMBO_TAG_DL,         GUMBO_TAG_DT,      GUMBO_TAG_H1,     GUMBO_TAG_H2, GUMBO_TAG_H3,
                    GUMBO_TAG_H4,         GUMBO_TAG_H5,      GUMBO_TAG_H6,     GUMBO_TAG_HR, GUMBO_TAG_LI,
                    GUMBO_TAG_OL,         GUMBO_TAG_P,       GUMBO_TAG_PRE,    GUMBO_TAG_TD, GUMBO_TAG_TH,
                    GUMBO_TAG_UL});
}

// Elements that a reader sees as lines of their own.
bool isBlock(GumboTag tag) {
    return isOneOf(tag, {GUMBO_TAG_ADDRESS, GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_CAPTION, GUMBO_TAG_CENTER,
                         GUMBO_TAG_DD,      GUMBO_TAG_DIV,        GUMBO_TAG_DL,      GUMBO_TAG_DT,
                         GUMBO_TAG_H1,      GUMBO_TAG_H2,         GUMBO_TAG_H3,      GUMBO_TAG_H4,
                         GUMBO_TAG_H5,      GUMBO_TAG_H6,         GUMBO_TAG_HR,      GUMBO_TAG_LI,
                         GUMBO_TAG_OL,      GUMBO_TAG_P,          GUMBO_TAG_PRE,     GUMBO_TAG_TABLE,
                         GUMBO_TAG_TBODY,   GUMBO_TAG_TD,         GUMBO_TAG_TFOOT,   GUMBO_TAG_TH,
                         GUMBO_TAG_THEAD,   GUMBO_TAG_TR,         GUMBO_TAG_UL});
}

// Where the next thing written stands.
struct Place {
    GumboTag parent = GUMBO_TAG_BODY; // the innermost element written around it
    bool inParagraph = false;         // the innermost block written around it is a paragraph
    int tables = 0;                   // tables written around it
    int depth = 0;                    // elements written around it
    bool keepsLines = false;          // inside "nobr": its blanks break no line
    qsizetype grid = -1;              // the grid of the innermost table written around it
};

// Whether Qt's rich text takes `tag` where it is written as standing there: it moves a cell out of
// anything but a row, a row out of anything but a table or its sections, a caption out of anything
// but a table, a paragraph out of another, a list item out of another and a term out of anything
// but a list of terms, and it puts nothing but rows and captions into a table. Written elsewhere,
// the element is left out and its content kept. A caption's content is counted as a cell's, where
// Qt lays out one that follows rows.
bool standsAt(GumboTag tag, const Place& place) {
    switch (tag) {
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
        return place.parent == GUMBO_TAG_TR;
    case GUMBO_TAG_TR:
        return isOneOf(place.parent, {GUMBO_TAG_TABLE, GUMBO_TAG_TBODY, GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT});
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_CAPTION:
        return place.parent == GUMBO_TAG_TABLE;
    default:
        break;
    }
    if (isTableStructure(place.parent))
        return false;
    switch (tag) {
    case GUMBO_TAG_P:
        return !place.inParagraph;
    case GUMBO_TAG_LI:
        return place.parent != GUMBO_TAG_LI;
    case GUMBO_TAG_DT:
        return place.parent == GUMBO_TAG_DL;
    case GUMBO_TAG_DD:
        return place.parent == GUMBO_TAG_DL || place.parent == GUMBO_TAG_DT;
    default:
        return true;
    }
}

// ---- Attributes ----

enum class ValueKind { Number, Word, Text };

struct AllowedAttribute {
    const char* name;
    ValueKind kind;
};

// The attributes written, each of a listed form; every other is left out. No style sheet, picture
// or font family: each would be looked up or applied apart from the elements counted.
std::vector<AllowedAttribute> allowedAttributes(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_A:
        return {{"href", ValueKind::Text}, {"name", ValueKind::Text}};
    case GUMBO_TAG_FONT:
        return {{"color", ValueKind::Word}, {"size", ValueKind::Word}};
    case GUMBO_TAG_TABLE:
        return {{"border", ValueKind::Number},      {"cellspacing", ValueKind::Number},
                {"cellpadding", ValueKind::Number}, {"width", ValueKind::Number},
                {"bgcolor", ValueKind::Word},       {"align", ValueKind::Word}};
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
        return {{"colspan", ValueKind::Number}, {"rowspan", ValueKind::Number}, {"width", ValueKind::Number},
                {"bgcolor", ValueKind::Word},   {"align", ValueKind::Word},     {"valign", ValueKind::Word}};
    case GUMBO_TAG_TR:
        return {{"bgcolor", ValueKind::Word}, {"align", ValueKind::Word}, {"valign", ValueKind::Word}};
    case GUMBO_TAG_OL:
        return {{"type", ValueKind::Word}, {"start", ValueKind::Number}};
    case GUMBO_TAG_UL:
        return {{"type", ValueKind::Word}};
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
        return {{"align", ValueKind::Word}, {"dir", ValueKind::Word}};
    default:
        return {};
    }
}

constexpr qsizetype MaxTextValue = 2048;
constexpr qsizetype MaxWordValue = 32;

// A number of up to four digits, a width also in percent; a word of letters, digits and the marks
// of a colour or a size; any text of up to MaxTextValue characters.
bool isOfKind(QStringView value, ValueKind kind) {
    switch (kind) {
    case ValueKind::Number: {
        const QStringView digits = value.endsWith(u'%') ? value.chopped(1) : value;
        return !digits.isEmpty() && digits.size() <= 4 &&
               std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    }
    case ValueKind::Word:
        return !value.isEmpty() && value.size() <= MaxWordValue &&
               std::all_of(value.begin(), value.end(), [](QChar c) {
                   return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          c == u'#' || c == u'+' || c == u'-' || c == u'.';
               });
    case ValueKind::Text:
        return value.size() <= MaxTextValue;
    }
    return false;
}

void appendEscaped(QString& out, QStringView text, bool inAttribute) {
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            if (inAttribute)
                out += QLatin1String("&quot;");
            else
                out += c;
            break;
        default:
            out += c;
        }
    }
}

// A cell's span as written: 1 unless a listed number of at least 1 is given.
int spanOf(const GumboElement& element, const char* name) {
    const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
    if (attribute == nullptr)
        return 1;
    const QString value = QString::fromUtf8(attribute->value);
    return isOfKind(value, ValueKind::Number) && !value.endsWith(u'%') ? std::max(1, value.toInt()) : 1;
}

QString textOf(const GumboNode* node) {
    return QString::fromUtf8(node->v.text.text);
}

// The layout takes the text of a line as one, whatever elements and comments stood between its
// pieces: a cluster goes on across them, and is bounded as the layout reads it. Each piece is
// written on from the cluster the text written before it ends with.
class ClusterBound {
public:
    // `text` as it is written after what was written before it.
    QString Take(const QString& text) {
        if (text.isEmpty())
            return text;
        const qsizetype before = m_open.size();
        const QString shown = UnbrokenRuns::WithinClusterBound(m_open + text);
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, shown);
        clusters.toEnd();
        m_open = shown.mid(std::max<qsizetype>(clusters.toPreviousBoundary(), 0));
        return shown.mid(before);
    }
    // A line ends here: the next text begins a cluster of its own.
    void Break() { m_open.clear(); }

private:
    QString m_open; // the last cluster written, as it is written
};

const GumboVector& childrenOf(const GumboNode* node) {
    return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
}

// The address the page names for its links: the "href" of its first "base" element that has one,
// as a browser takes it; empty where it names none.
QString baseOf(const GumboNode* document) {
    std::vector<const GumboNode*> ahead{document};
    while (!ahead.empty()) {
        const GumboNode* node = ahead.back();
        ahead.pop_back();
        if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_BASE &&
            node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML) {
            if (const GumboAttribute* href = gumbo_get_attribute(&node->v.element.attributes, "href")) {
                const QString value = QString::fromUtf8(href->value);
                return isOfKind(value, ValueKind::Text) ? value : QString();
            }
        }
        if (node->type != GUMBO_NODE_DOCUMENT && node->type != GUMBO_NODE_ELEMENT)
            continue;
        // In the order of the page: the first child is taken next.
        const GumboVector& children = childrenOf(node);
        for (unsigned i = children.length; i > 0; --i)
            ahead.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
    }
    return {};
}

// ---- Writing the page for Qt's rich text ----

// Measured with Qt 6.4: an element takes 5 to 30 µs to lay out, 16 characters of text about as
// much, and what stands in n tables is laid out 2^n times. A slot of a table's grid takes 100 to
// 200 µs each time it is laid out, whether a cell fills it or not: a table 200 slots wide and 200
// rows long, of 400 cells, takes 8 s. A dictionary's result of 3,000 rows each holding a small
// table, which takes 2 to 4 s, uses 45% of the budget of elements and 72% of that of slots; pages
// of text and menus use a few percent.
constexpr qint64 MaxLayoutWork = 100000;
constexpr qint64 CharactersPerElement = 16;
constexpr qint64 MaxGridSlots = 50000;
constexpr int MaxNesting = 256;

class PageWriter {
public:
    // Writes the page from its parsed document; false once it is past the bounds.
    bool Write(const GumboNode* document) {
        struct Frame {
            const GumboNode* node;
            unsigned next;
            GumboTag written; // GUMBO_TAG_UNKNOWN where the element was left out
            Place inside;     // where its content stands
        };
        std::vector<Frame> frames{{document, 0, GUMBO_TAG_UNKNOWN, Place{}}};
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const GumboVector& children = childrenOf(frame.node);
            if (frame.next >= children.length) {
                if (frame.written != GUMBO_TAG_UNKNOWN)
                    html +=
                        QLatin1String("</") + QLatin1String(gumbo_normalized_tagname(frame.written)) + u'>';
                frames.pop_back();
                continue;
            }
            const auto* child = static_cast<const GumboNode*>(children.data[frame.next++]);
            const Place place = frame.inside;
            switch (child->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                if (!writeText(textOf(child), place))
                    return false;
                break;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: {
                if (holdsNothingShown(child))
                    break;
                Place inside = place;
                GumboTag written = GUMBO_TAG_UNKNOWN;
                if (!open(child->v.element, place, inside, written))
                    return false;
                frames.push_back({child, 0, written, inside});
                break;
            }
            default:
                break;
            }
        }
        return true;
    }

    QString html;
    UnbrokenRuns::Counter runs;

private:
    // The grid of a table written: its slots are its rows times its widest row, where a cell spans
    // its columns and reaches into the rows below it spans.
    struct Grid {
        struct Span {
            qint64 rowsLeft;
            qint64 width;
        };
        int tables = 0; // around its cells
        qint64 rows = 0;
        qint64 widest = 0;
        qint64 rowWidth = 0;
        qint64 counted = 0;      // slots already in the work
        std::vector<Span> spans; // cells that reach into the rows below

        qint64 slotCount() const {
            qint64 below = 0;
            for (const Span& span : spans)
                below = std::max(below, span.rowsLeft);
            return std::max(widest, rowWidth) * (rows + below);
        }
    };

    bool layOut(qint64 characters, int tables) {
        constexpr qint64 budget = MaxLayoutWork * CharactersPerElement;
        m_work += tables < 32 ? characters << tables : budget + 1;
        return m_work <= budget;
    }

    // Counts the slots the grid's rows and cells so far make, each as often as it is laid out.
    bool countSlots(Grid& grid) {
        const qint64 total = grid.slotCount();
        const qint64 added = total - grid.counted;
        grid.counted = total;
        m_slots += grid.tables < 32 ? added << grid.tables : MaxGridSlots + 1;
        return m_slots <= MaxGridSlots;
    }

    bool writeText(const QString& given, const Place& place) {
        // Qt's rich text takes no text into a table but in its cells; the parser leaves only blanks
        // there.
        if (isTableStructure(place.parent) || given.isEmpty())
            return true;
        const QString text = m_clusters.Take(given);
        runs.Take(text, !place.keepsLines);
        // More text than a page shown as its text holds is no page to lay out whole either.
        m_characters += text.size();
        if (m_characters > ShownPage::MaxShownText || !layOut(text.size(), place.tables))
            return false;
        appendEscaped(html, text, false);
        return true;
    }

    // Writes the start of an element where it is written (`written` tells which) and where its
    // content stands; false once past the bounds.
    bool open(const GumboElement& element, const Place& place, Place& inside, GumboTag& written) {
        const GumboTag tag = writtenAs(element.tag);
        if (tag == GUMBO_TAG_UNKNOWN || !standsAt(tag, place))
            return true;
        if (place.depth + 1 > MaxNesting)
            return false;
        const QLatin1String name(gumbo_normalized_tagname(tag));
        if (tag == GUMBO_TAG_BR || tag == GUMBO_TAG_HR) {
            // A line ends there, and with it a run of characters and a cluster.
            runs.Take(u"\n", !place.keepsLines);
            m_clusters.Break();
            html += u'<' + name + u'>';
            return layOut(CharactersPerElement, place.tables);
        }
        // Cells are counted by the slots of their table's grid.
        const bool cell = tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH;
        if (!cell && !layOut(CharactersPerElement, place.tables))
            return false;
        html += u'<' + name;
        for (const AllowedAttribute& allowed : allowedAttributes(tag)) {
            const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, allowed.name);
            if (attribute == nullptr)
                continue;
            const QString value = QString::fromUtf8(attribute->value);
            if (!isOfKind(value, allowed.kind))
                continue;
            if (!layOut(value.size(), place.tables))
                return false;
            html += u' ' + QLatin1String(allowed.name) + QLatin1String("=\"");
            appendEscaped(html, value, true);
            html += u'"';
        }
        html += u'>';
        written = tag;
        // Qt begins a line where such an element begins; where one ends it may go on with the line
        // it held (after a division).
        if (isQtBlock(tag))
            m_clusters.Break();

        inside.parent = tag;
        inside.depth = place.depth + 1;
        if (isQtBlock(tag))
            inside.inParagraph = tag == GUMBO_TAG_P;
        inside.keepsLines = place.keepsLines || tag == GUMBO_TAG_NOBR;
        if (tag == GUMBO_TAG_TABLE) {
            inside.tables = place.tables + 1;
            inside.grid = qsizetype(m_grids.size());
            m_grids.emplace_back();
            m_grids.back().tables = inside.tables;
        } else if (tag == GUMBO_TAG_TR) {
            Grid& grid = m_grids[size_t(place.grid)];
            grid.widest = std::max(grid.widest, grid.rowWidth);
            ++grid.rows;
            grid.rowWidth = 0;
            // The cells of the rows above that reach into this one take their width in it.
            std::vector<Grid::Span> reaching;
            for (Grid::Span span : grid.spans) {
                grid.rowWidth += span.width;
                if (--span.rowsLeft > 0)
                    reaching.push_back(span);
            }
            grid.spans = std::move(reaching);
            return countSlots(grid);
        } else if (cell) {
            Grid& grid = m_grids[size_t(place.grid)];
            const int columns = spanOf(element, "colspan");
            const int rows = spanOf(element, "rowspan");
            grid.rowWidth += columns;
            if (rows > 1)
                grid.spans.push_back({rows - 1, columns});
            return countSlots(grid);
        }
        return true;
    }

    ClusterBound m_clusters;
    qint64 m_work = 0; // in characters, as often as each is laid out
    qsizetype m_characters = 0;
    qint64 m_slots = 0;
    std::vector<Grid> m_grids;
};

// ---- The page's text ----

// Writes the text of a parsed page as a reader sees it: the words of its text, a blank for each
// run of blanks, a line break where a block, a row or a line ends, a tab between cells, each run of
// a preformatted block as it stands; at most ShownPage::MaxShownText characters.
class TextWriter {
public:
    void Write(const GumboNode* document, ShownPage& shown) {
        struct Frame {
            const GumboNode* node;
            unsigned next;
            bool preformatted;
        };
        std::vector<Frame> frames{{document, 0, false}};
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const GumboVector& children = childrenOf(frame.node);
            if (frame.next >= children.length) {
                if (frame.node->type != GUMBO_NODE_DOCUMENT)
                    close(writtenAs(frame.node->v.element.tag));
                frames.pop_back();
                continue;
            }
            const auto* child = static_cast<const GumboNode*>(children.data[frame.next++]);
            const bool preformatted = frame.preformatted;
            if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE ||
                child->type == GUMBO_NODE_CDATA) {
                addText(UnbrokenRuns::WithinClusterBound(textOf(child)), preformatted);
            } else if ((child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE) &&
                       !holdsNothingShown(child)) {
                const GumboTag tag = writtenAs(child->v.element.tag);
                if (tag == GUMBO_TAG_BR)
                    lineBreak(1);
                else if (isBlock(tag) && tag != GUMBO_TAG_TD && tag != GUMBO_TAG_TH)
                    lineBreak(1);
                frames.push_back({child, 0, preformatted || tag == GUMBO_TAG_PRE});
            }
            if (m_text.size() > ShownPage::MaxShownText) {
                shown.leftOut = true;
                break;
            }
        }
        shown.text = m_text.left(ShownPage::MaxShownText).trimmed();
    }

private:
    void close(GumboTag tag) {
        if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH) {
            if (!m_text.isEmpty() && !m_text.endsWith(u'\n'))
                m_text += u'\t';
            m_blank = true;
        } else if (isBlock(tag)) {
            lineBreak(tag == GUMBO_TAG_P || tag == GUMBO_TAG_TABLE ? 2 : 1);
        }
    }

    // Ends the line, with `lines` line breaks at most in a row.
    void lineBreak(int lines) {
        while (m_text.endsWith(u' ') || m_text.endsWith(u'\t'))
            m_text.chop(1);
        int ending = 0;
        while (ending < m_text.size() && m_text.at(m_text.size() - 1 - ending) == u'\n')
            ++ending;
        if (!m_text.isEmpty())
            for (; ending < lines; ++ending)
                m_text += u'\n';
        m_blank = true;
    }

    void addText(const QString& text, bool preformatted) {
        if (preformatted) {
            m_text += text;
            m_blank = text.endsWith(u'\n');
            return;
        }
        for (const QChar c : text) {
            if (c.isSpace()) {
                if (!m_blank) {
                    m_text += u' ';
                    m_blank = true;
                }
                continue;
            }
            m_text += c;
            m_blank = false;
        }
    }

    QString m_text;
    bool m_blank = true; // a blank here would add nothing
};

void writeTextOf(const GumboNode* document, ShownPage& shown) {
    TextWriter().Write(document, shown);
    shown.text = UnbrokenRuns::WithinClusterBound(shown.text);
    UnbrokenRuns::Counter runs;
    runs.Take(shown.text);
    shown.breakAnywhere = runs.TooLong();
}

} // namespace

ShownPage ShownPageOf(const QString& page) {
    ShownPage shown;
    if (page.size() <= MaxParsedCharacters) {
        const ParsedPage parsed(page);
        if (const GumboNode* document = parsed.Document()) {
            PageWriter writer;
            if (writer.Write(document)) {
                shown.withinBounds = true;
                shown.html = std::move(writer.html);
                shown.breakAnywhere = writer.runs.TooLong();
                shown.base = baseOf(document);
            } else {
                writeTextOf(document, shown);
            }
            return shown;
        }
    }
    // What the parser could not read within its bounds is told by the text of its beginning. A
    // beginning it cannot read in time either (what stands open costs it at every character) is
    // read shorter, down to one that no page holds for long.
    for (const qsizetype beginning : {TextReadCharacters, TextReadCharacters / 8, TextReadCharacters / 64}) {
        if (beginning >= page.size() && page.size() <= MaxParsedCharacters)
            continue;
        // A character of two halves at the cut is left out whole: the parser would read a half as
        // a character no page holds.
        const ParsedPage parsed(page.left(ShownText::ShownLength(page, beginning)));
        if (const GumboNode* document = parsed.Document()) {
            writeTextOf(document, shown);
            break;
        }
    }
    shown.leftOut = true;
    return shown;
}
