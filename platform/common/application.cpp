// The application object: forms it owns, the message loop, the default
// exception handler.
#include "platform/common/backend.h"
#include "platform/common/entry.h"
#include "platform/common/form_backend.h"
#include "platform/common/stretch.h"
#include "platform/forms.h"
#include "platform/system.h"

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

String TApplication::ExeName() const {
    return ParamStr(0);
}

String TApplication::Title() const {
    String name = ExeName();
    const auto slash = name.find_last_of("\\/");
    if (slash != String::npos)
        name = name.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != String::npos)
        name = name.substr(0, dot);
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z')
            name[i] = static_cast<char>(name[i] - 'A' + 'a');
    }
    return name;
}

void TApplication::Initialize() {}

void TApplication::AdoptForm(std::unique_ptr<TForm> Form) {
    TForm* form = Form.get();
    forms_.push_back(std::move(Form));
    if (mainForm_ == nullptr)
        mainForm_ = form;
    form->ScaleToResolution(Screen->PixelsPerInch());
    if (form->OnCreate)
        CallHandler([&] { form->OnCreate(form); });
    if (form->Visible)
        form->Show();
}

void TApplication::Run() {
    if (mainForm_ != nullptr)
        mainForm_->Show();
    do {
        HandleMessage();
    } while (!terminated_);
}

void TApplication::Terminate() {
    terminated_ = true;
}

namespace {

/// What is left for a moment with no message waiting: the scaled copies of pictures drawn for
/// the first time.
void DoIdleWork() {
    if (stretch::HasDeferredScaling() && !backend::MessageWaiting())
        stretch::CompleteDeferredScaling();
}

}  // namespace

void TApplication::ProcessMessages() {
    backend::DispatchWaitingMessages();
    DoIdleWork();
}

void TApplication::HandleMessage() {
    DoIdleWork();
    backend::WaitAndDispatchOneMessage();
}

void TApplication::ShowException(const Exception& Error) {
    backend::ShowStopMessageBox(WithFullStop(Error.Message), Title());
}

namespace {

/// Hides and destroys a form that no longer belongs to the application, after its OnDestroy.
void Dispose(TForm& form) {
    form.Hide();
    if (form.OnDestroy)
        Application->CallHandler([&] { form.OnDestroy(&form); });
    FormBackend::DestroyHandle(form);
}

}  // namespace

void TApplication::Forget(const TForm* Form) {
    if (activeForm_ == Form)
        activeForm_ = nullptr;
    if (mainForm_ == Form)
        mainForm_ = nullptr;
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        std::unique_ptr<TForm> form = std::move(forms_.back());
        forms_.pop_back();
        Dispose(*form);
        Forget(form.get());
    }
}

void TApplication::DestroyForm(TForm* Form) {
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if (it->get() != Form)
            continue;
        std::unique_ptr<TForm> form = std::move(*it);
        forms_.erase(it);
        Dispose(*form);
        Forget(Form);
        return;
    }
}
