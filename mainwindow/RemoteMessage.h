#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The messages that the Word add-in and the browser toolbar send to the running program: a
// text, the character 1 and a tag number, framed by the sender with one NUL byte. The tag says
// what to do: 0 show the text, 2 search the term of a text "term" \x02 "source code" \x02
// "target code"; 1, like any other tag, only brings the program to the front.
namespace RemoteMessage {

// The title of the program's receiver window, by which the senders find it.
inline const QString ReceiverTitle = QStringLiteral("DS Treva.NET");

enum Tag : int { ShowText = 0, BringToFront = 1, Search = 2 };

// Whether a message of this tag does no more than bring the program to the front.
constexpr bool OnlyBringsToFront(int tag) {
    return tag != ShowText && tag != Search;
}

// The tag of a text that names none: the local receiver carries no number of its own beside
// the bytes, so such a text does the least a message can do.
constexpr int ReceiverTag = BringToFront;

// The most bytes a frame may hold, its NUL included.
constexpr int MaxFrameBytes = 256;

struct Parsed {
    int Tag = ReceiverTag;
    // The text before the first character 1.
    QString Message;
    // For a search: the term, the source and the target language code (missing ones empty).
    QStringList Fields;
};

// Reads one received frame. Nothing (the message is dropped) for a frame that is empty, longer
// than MaxFrameBytes, not ended by its one NUL, not UTF-8, or that holds a control character in
// its text (the separators in their places apart).
std::optional<Parsed> Parse(const QByteArray& frame);

} // namespace RemoteMessage
