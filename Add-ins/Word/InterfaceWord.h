#pragma once

#include "platform/WordHost.h"

#include <memory>

// Receives the word processor's application events once the add-in asks for them; the
// add-in reacts to none.
class DocumentEvents final : public Word::IApplicationEvents {
public:
    ~DocumentEvents();
    void Connect(Word::IWordHost* application);

    // The application whose events arrive here.
    Word::IWordHost* App = nullptr;

    void WindowActivate(Word::ObjectId document, Word::ObjectId window) override;
};

// The add-in object the word processor creates at its start: its connection events run
// the add-in's start-up and shut-down, and its public methods are the commands the
// template's macros run.
class InterfaceWord final : public Word::IWordAddin {
public:
    InterfaceWord();

    // IUnknown
    Com::HRESULT QueryInterface(const QUuid& interfaceId, void** object) override;
    quint32 AddRef() override;
    quint32 Release() override;

    // Connection events
    Com::HRESULT OnConnection(Word::IWordHost* application) override;
    Com::HRESULT OnStartupComplete() override;
    Com::HRESULT OnBeginShutdown() override;
    Com::HRESULT OnDisconnection(int removeMode) override;
    Com::HRESULT Invoke(const QString& method) override;

    // The public methods, by the names the macros call.
    void ActivateEventHandling();
    void ActivateTrevaNETX();
    void SearchSelectionX();
    void SaveSourceLangX();
    void SaveTargetLangX();
    void ShowOptionsX();
    void StartHelpX();
    void AboutTrevanetX();

    const DocumentEvents* Events() const { return m_events.get(); }

private:
    // Runs when the last reference goes: the add-in's Terminate.
    ~InterfaceWord();

    Com::RefCount m_refs;
    Word::IWordHost* m_word = nullptr;
    std::unique_ptr<DocumentEvents> m_events;
};
