#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// The pictures of the language file editor's toolbar, each keyed by the name of an
// editing command. The editor takes the ones of its buttons; the others are kept for the
// commands' sake.
namespace Icons {

// The 23 keys of the store.
const QStringList& Keys();

// The picture of `key`, drawn once and then kept; a null icon for an unknown key.
QIcon Picture(const QString& key);

} // namespace Icons
