/*
 * Tests for the subclassing module. A client is attached to one message of one window and detached
 * again. Each message the window gets runs through its clients in the order they were attached.
 * Unless the last client handled it, the message then goes on to the window's own handling. Window
 * records what its own handling gets, Client logs each call and answers a fixed result, and
 * WaitingClient runs code in a nested event loop while it handles a message. The fixture reads the
 * stored bookkeeping through Property, so the tests check both the calls made and the state left
 * behind.
 */
#include "Add-ins/IE/modSubclass.h"

#include "platform/WindowMessages.h"
#include "tests/support/TrevaTest.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <memory>

namespace {

using modSubclass::AddMessageHandler;
using modSubclass::Property;
using modSubclass::RemoveMessageHandler;

// A window whose own handling (the previous procedure) records the messages it gets.
class Window : public QWidget {
public:
    // Each message number this window's own handling received, in order; a message that also
    // reached the window's own handling after its clients shows up here as well.
    QList<quint32> own;

protected:
    // Only the module's message events are taken, and each gets the answer 99, so a result of 99
    // from a send proves the window's own handling answered last; all other events keep their
    // normal handling.
    bool event(QEvent* event) override {
        if (event->type() == WindowMessages::MessageEvent::EventType()) {
            auto* message = static_cast<WindowMessages::MessageEvent*>(event);
            own << message->msg;
            message->result = 99;
            return true;
        }
        return QWidget::event(event);
    }
};

// A client that appends "name:msg" to the shared log, then reports `handles` as handled and
// returns `result`; QueryInterface refuses every interface.
class Client final : public ISubclass {
public:
    Client(QList<QString>* log, QString name, bool handles, qint32 result)
        : m_log(log), m_name(std::move(name)), m_handles(handles), m_result(result) {}
    Com::HRESULT QueryInterface(const QUuid&, void** object) override {
        *object = nullptr;
        return Com::E_NOINTERFACE;
    }
    // AddRef and Release only count, so a test can check that every reference taken for a call is
    // given back (the count returns to 1).
    quint32 AddRef() override { return ++refs; }
    quint32 Release() override { return --refs; }
    // The window handle and the two message parameters are ignored; only the message number is
    // logged.
    qint32 WindowProc(quint32, quint32 msg, quintptr, qintptr, bool& handled) override {
        m_log->append(m_name + ":" + QString::number(msg));
        handled = m_handles;
        return m_result;
    }
    quint32 refs = 1;

private:
    QList<QString>* m_log;
    QString m_name;
    bool m_handles;
    qint32 m_result;
};

// A client whose handling waits in a nested event loop, as a toolbar command waits for the
// program it starts, while `meanwhile` runs: its band is closed.
class WaitingClient final : public ISubclass {
public:
    Com::HRESULT QueryInterface(const QUuid&, void** object) override {
        *object = nullptr;
        return Com::E_NOINTERFACE;
    }
    quint32 AddRef() override { return ++refs; }
    quint32 Release() override { return --refs; }
    // Blocks in a nested event loop until the zero-delay timer has run `meanwhile`, so `meanwhile`
    // runs while this call is still on the stack. The client then leaves the message unhandled and
    // returns 4, so the window's own handling still gets the message and its 99 replaces the 4.
    qint32 WindowProc(quint32, quint32, quintptr, qintptr, bool& handled) override {
        ++calls;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            meanwhile();
            loop.quit();
        });
        loop.exec();
        handled = false;
        return 4;
    }
    // Must be set before a message arrives; calling an empty std::function throws.
    std::function<void()> meanwhile;
    quint32 refs = 1;
    int calls = 0;
};

class SubclassTest : public TrevaTest {
protected:
    // Sends the message to the test window with both parameters zero and returns the final result
    // of the chain.
    qintptr send(quint32 msg) { return WindowMessages::SendMessage(&window, msg, 0, 0); }
    // Property "C<handle>" is the number of attachments on the window: one per client and message,
    // so a client on two messages counts 2.
    quint64 attachments() const { return Property(handle, "C" + QString::number(handle)); }
    // Property "<handle>#<msg>C" is the number of clients attached to that message.
    quint64 clients(quint32 msg) const { return Property(handle, QString("%1#%2C").arg(handle).arg(msg)); }
    // Property "<handle>#<msg>#<n>" is the address of the n-th client of the message, counted from
    // 1, or 0 when the slot is empty.
    quint64 entry(quint32 msg, int n) const {
        return Property(handle, QString("%1#%2#%3").arg(handle).arg(msg).arg(n));
    }
    // The client's address as it is stored in the entry properties, for comparison with entry().
    static quint64 address(ISubclass* client) { return quint64(reinterpret_cast<quintptr>(client)); }

    Window window;
    // Initialised after `window`, because members are built in the order they are declared, so the
    // handle names a window that already exists.
    const quint32 handle = WindowMessages::HandleOf(&window);
    QList<QString> log;
    Client a{&log, "a", false, 1};
    Client b{&log, "b", false, 2};
    Client c{&log, "c", false, 3};
};

// Each of the four known codes becomes 0x80040000 plus the code, with a fixed source and its own
// description. For example, 13081 is 0x3319, which gives 0x80043319. Any other code keeps its
// number as it is, with an empty source and an empty description.
TEST_F(SubclassTest, ErrorsHaveTheirNumbersSourceAndDescription) {
    struct Case {
        int code;
        qint32 number;
        QString description;
    };
    for (const Case& c : {Case{13081, qint32(0x80043319), "Can't subclass window"},
                          Case{13082, qint32(0x8004331A), "Message already handled by another class"},
                          Case{13083, qint32(0x8004331B), "Invalid window"},
                          Case{13084, qint32(0x8004331C), "Can't modify external window"}}) {
        try {
            modSubclass::RaiseSubclassError(c.code);
            ADD_FAILURE() << c.code;
        } catch (const SubclassError& error) {
            EXPECT_EQ(error.Number, c.number);
            EXPECT_EQ(error.Source, "TrevanetBar.WindowProc");
            EXPECT_EQ(error.Description, c.description);
        }
    }
    try {
        modSubclass::RaiseSubclassError(5);
    } catch (const SubclassError& error) {
        EXPECT_EQ(error.Number, 5);
        EXPECT_TRUE(error.Source.isEmpty());
        EXPECT_TRUE(error.Description.isEmpty());
    }
}

// A window that has been destroyed, the handle 0 and a number that was never a window are all
// refused with the invalid-window error, and none counts as a window of this process.
TEST_F(SubclassTest, ADestroyedOrUnknownWindowIsInvalid) {
    quint32 gone = 0;
    {
        QWidget temporary;
        gone = WindowMessages::HandleOf(&temporary);
    }
    for (const quint32 hwnd : {gone, quint32(0), quint32(12345)}) {
        try {
            AddMessageHandler(&a, hwnd, 273);
            ADD_FAILURE() << hwnd;
        } catch (const SubclassError& error) {
            EXPECT_EQ(error.Number, qint32(0x8004331B));
        }
        EXPECT_FALSE(modSubclass::IsOwnProcessWindow(hwnd));
    }
    EXPECT_TRUE(modSubclass::IsOwnProcessWindow(handle));
}

TEST_F(SubclassTest, OneClientOnTwoMessagesCountsTwiceAndRestoresAfterBoth) {
    AddMessageHandler(&a, handle, 273);
    AddMessageHandler(&a, handle, 78);
    EXPECT_EQ(attachments(), 2u);
    // While the window is subclassed, the property named by the bare handle holds the address of
    // the window's meta-object; it is 0 again once the last attachment is gone.
    EXPECT_EQ(Property(handle, QString::number(handle)),
              quint64(reinterpret_cast<quintptr>(window.metaObject())));
    RemoveMessageHandler(&a, handle, 273);
    EXPECT_EQ(attachments(), 1u);
    send(78);
    EXPECT_EQ(log, QList<QString>({"a:78"}));
    RemoveMessageHandler(&a, handle, 78);
    EXPECT_EQ(attachments(), 0u);
    EXPECT_EQ(Property(handle, QString::number(handle)), 0u);
    EXPECT_EQ(send(78), 99);
    EXPECT_EQ(log.size(), 1) << "the window's own handling is back alone";
    // 78 arrives twice: once through client a, which left it unhandled, and once after the window
    // was restored.
    EXPECT_EQ(window.own, QList<quint32>({78, 78}));
}

// A message no client is attached to skips the chain entirely, even while the window is subclassed
// for another message.
TEST_F(SubclassTest, AMessageWithoutClientsGoesStraightToTheWindow) {
    AddMessageHandler(&a, handle, 273);
    EXPECT_EQ(send(78), 99);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(window.own, QList<quint32>({78}));
}

// Each client is called, but only the last client's `handled` flag counts. When "keeps" comes
// first, the window still answers and its 99 is the result. When "keeps" comes last, its 5 is the
// result and the window never sees the message.
TEST_F(SubclassTest, OnlyTheLastClientCanKeepAMessageFromTheWindow) {
    Client keeps{&log, "keeps", true, 5};
    Client passes{&log, "passes", false, 7};
    AddMessageHandler(&keeps, handle, 273);
    AddMessageHandler(&passes, handle, 273);
    EXPECT_EQ(send(273), 99) << "the window's result replaces the client's";
    EXPECT_EQ(log, QList<QString>({"keeps:273", "passes:273"}));
    EXPECT_EQ(window.own, QList<quint32>({273}));
    RemoveMessageHandler(&keeps, handle, 273);
    RemoveMessageHandler(&passes, handle, 273);

    log.clear();
    window.own.clear();
    AddMessageHandler(&passes, handle, 273);
    AddMessageHandler(&keeps, handle, 273);
    EXPECT_EQ(send(273), 5);
    EXPECT_EQ(log, QList<QString>({"passes:273", "keeps:273"}));
    EXPECT_TRUE(window.own.isEmpty());
    EXPECT_EQ(keeps.refs, 1u) << "the reference taken for the call is dropped";
}

// Removing the first of three clients moves b and c down to slots 1 and 2 and clears slot 3, so
// the client count and the slots stay in step.
TEST_F(SubclassTest, RemovingTheFirstOfThreeMovesTheOthersDown) {
    for (Client* client : {&a, &b, &c})
        AddMessageHandler(client, handle, 273);
    RemoveMessageHandler(&a, handle, 273);
    EXPECT_EQ(clients(273), 2u);
    EXPECT_EQ(entry(273, 1), address(&b));
    EXPECT_EQ(entry(273, 2), address(&c));
    EXPECT_EQ(entry(273, 3), 0u);
    EXPECT_EQ(attachments(), 2u);
    send(273);
    EXPECT_EQ(log, QList<QString>({"b:273", "c:273"}));
}

// Attaching the same client to the same message twice is refused as already handled, and the
// refused attempt adds to neither count, so a single removal still restores the window.
TEST_F(SubclassTest, ARefusedSecondAttachmentCountsNothing) {
    AddMessageHandler(&a, handle, 273);
    try {
        AddMessageHandler(&a, handle, 273);
        ADD_FAILURE();
    } catch (const SubclassError& error) {
        EXPECT_EQ(error.Number, qint32(0x8004331A));
    }
    EXPECT_EQ(attachments(), 1u);
    EXPECT_EQ(clients(273), 1u);
    RemoveMessageHandler(&a, handle, 273);
    EXPECT_EQ(attachments(), 0u) << "one removal restores the window";
    EXPECT_EQ(send(273), 99);
    EXPECT_TRUE(log.isEmpty());
}

// Detaching a client that is not attached, a client from a message it never took, or anything from
// window 0, leaves the counts and the order of the clients as they were.
TEST_F(SubclassTest, RemovingAClientThatIsNotAttachedChangesNothing) {
    AddMessageHandler(&a, handle, 273);
    AddMessageHandler(&b, handle, 273);
    RemoveMessageHandler(&c, handle, 273);
    RemoveMessageHandler(&a, handle, 78);
    EXPECT_EQ(attachments(), 2u);
    EXPECT_EQ(clients(273), 2u);
    EXPECT_EQ(entry(273, 1), address(&a));
    EXPECT_EQ(entry(273, 2), address(&b));
    send(273);
    EXPECT_EQ(log, QList<QString>({"a:273", "b:273"}));
    RemoveMessageHandler(&a, 0, 273);
    EXPECT_EQ(attachments(), 2u);
}

// The last client leaves while it handles a message: the window procedure it returns into lives
// on until then, passes the message to the window's own handling, and goes afterwards.
TEST_F(SubclassTest, AProcedureWhoseLastClientLeavesDuringItsHandlingLivesUntilItReturns) {
    WaitingClient client;
    AddMessageHandler(&client, handle, 273);
    // The procedure is a child object of the window under this name; the QPointer turns null once
    // it is deleted, so the test can see exactly when it goes.
    const QPointer<QObject> procedure = window.findChild<QObject*>("SubclassWindowProc");
    ASSERT_TRUE(procedure);
    bool aliveAfterLeaving = false;
    client.meanwhile = [&] {
        // Runs inside the client's handling, so the procedure is retired while a call through it
        // is still on the stack.
        RemoveMessageHandler(&client, handle, 273);
        aliveAfterLeaving = !procedure.isNull();
    };

    EXPECT_EQ(send(273), 99) << "the window's own handling answered";
    EXPECT_EQ(client.calls, 1);
    EXPECT_TRUE(aliveAfterLeaving);
    EXPECT_TRUE(procedure.isNull()) << "gone once its handling returned";
    EXPECT_EQ(attachments(), 0u);
    EXPECT_EQ(client.refs, 1u);
    EXPECT_EQ(window.own, QList<quint32>({273}));

    // The window is its own again; a new client gets a procedure of its own.
    EXPECT_EQ(send(273), 99);
    EXPECT_EQ(client.calls, 1);
    EXPECT_EQ(window.own, QList<quint32>({273, 273}));
    // Attaching again after the window was restored creates a new procedure, and the client is
    // called through it.
    AddMessageHandler(&client, handle, 273);
    client.meanwhile = [] {};
    send(273);
    EXPECT_EQ(client.calls, 2);
    RemoveMessageHandler(&client, handle, 273);
}

// The window itself goes while a client handles its message: the procedure, retired by then, is
// left with no window to pass the message to.
TEST_F(SubclassTest, AWindowClosedWhileAClientHandlesItsMessageLeavesTheProcedureSafe) {
    // Built on the heap so that `meanwhile` can delete it in the middle of the client's handling.
    auto* closing = new Window;
    const quint32 closingHandle = WindowMessages::HandleOf(closing);
    WaitingClient client;
    AddMessageHandler(&client, closingHandle, 273);
    const QPointer<QObject> procedure = closing->findChild<QObject*>("SubclassWindowProc");
    client.meanwhile = [&] {
        RemoveMessageHandler(&client, closingHandle, 273);
        delete closing;
    };
    // When this returns, the client must have been called once, the procedure must be gone, and
    // the reference taken for the call must have been given back, even though both the attachment
    // and the window vanished during the call.
    WindowMessages::SendMessage(closing, 273, 0, 0);
    EXPECT_EQ(client.calls, 1);
    EXPECT_TRUE(procedure.isNull());
    EXPECT_EQ(client.refs, 1u);
}

} // namespace
