#pragma once

#include <QHash>
#include <QString>

class QObject;

namespace talvo::vcl {

class TForm;

// Connects a form's handlers to its components' events by name, as a stored window description binds
// them: the slot `B_NovoClick` to the signal `Click` of the component named "B_Novo", `DBEdit1Exit` to
// `Exit` of "DBEdit1", and `FormShow`, `FormKeyPress`, ... to the form's own signals. Connections are
// direct, so an exception thrown in a handler reaches whoever raised the event. Slots should be virtual:
// a descendant replaces a base handler by overriding the slot of the same name. A slot binds only when
// its argument list fits the signal's. Components of forms owned by this form are not considered.
class TFormBinder {
public:
    // Returns how many handlers were connected.
    static int bind(TForm* form);

    // Named components of a form in creation order, not descending into other forms.
    static QList<QObject*> components(TForm* form);
};

} // namespace talvo::vcl
