#include "shell/LibraryContext.h"

#include "core/FormatSettings.h"
#include "data/U_Datamodule_Library.h"
#include "jsonmap/UDeDadosParaJSON.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "search/PesquisasGlobais.h"
#include "shell/U_Erro.h"
#include "vcl/PackTexts.h"
#include "vcl/TApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

namespace {

template <class T> void release(T*& instance) {
    T* object = instance;
    instance = nullptr;
    delete object;
}

// Forms run their destroy handlers on the way out.
template <class T> void releaseForm(T*& instance) {
    T* form = instance;
    instance = nullptr;
    if (form) form->Free();
}

// A library-wide form owned by the application's window.
template <class T> LibraryContext::Step formStep(const QString& name, T*& instance) {
    return {name,
            [&instance] { instance = talvo::vcl::TForm::Create<T>(talvo::vcl::Application()->Handle()); },
            [&instance] { releaseForm(instance); }};
}

} // namespace

LibraryContext::LibraryContext(std::vector<Step> steps) : m_steps(std::move(steps)) {
    try {
        // A step counts as built from its start: when it fails, its release (which copes with a half-
        // built object) runs too, after nothing else was built.
        for (const Step& step : m_steps) {
            ++m_built;
            if (step.build) step.build();
        }
    } catch (...) {
        releaseBuilt();
        throw;
    }
}

LibraryContext::~LibraryContext() {
    releaseBuilt();
}

void LibraryContext::releaseBuilt() noexcept {
    while (m_built > 0) {
        const Step& step = m_steps[--m_built];
        if (!step.release) continue;
        try {
            step.release();
        } catch (const std::exception& e) {
            qWarning("Releasing %s failed: %s", qPrintable(step.name), e.what());
        } catch (...) {
            qWarning("Releasing %s failed", qPrintable(step.name));
        }
    }
}

std::vector<LibraryContext::Step> LibraryContext::librarySteps() {
    return {
        {QStringLiteral("grid pack"), [] { talvo::vcl::dxInitialize(); }, [] { talvo::vcl::dxFinalize(); }},
        // Released after every other object: modeless windows the host left open go too, and so does
        // every deferred deletion of ours.
        {QStringLiteral("windows left open"), nullptr,
         [] {
             talvo::vcl::Application()->ReleaseOwned();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
        formStep(QStringLiteral("F_PesquisaGlobal"), F_PesquisaGlobal),
        formStep(QStringLiteral("F_PesquisaGlobal2"), F_PesquisaGlobal2),
        formStep(QStringLiteral("F_PesquisaGlobal5"), F_PesquisaGlobal5),
        formStep(QStringLiteral("F_PesquisaGlobal5Report"), F_PesquisaGlobal5Report),
        formStep(QStringLiteral("F_Erro"), F_Erro),
        {QStringLiteral("DataModule_Library"),
         [] { DataModule_Library = new TDataModule_Library(talvo::vcl::Application()); },
         [] { release(DataModule_Library); }},
        {QStringLiteral("date format"),
         [] { talvo::FormatSettings::defaults().shortDateFormat = QStringLiteral("dd/mm/yyyy"); }, nullptr},
        {QStringLiteral("JSON maps"), [] { CriaMapasDeDadosParaJSON(); },
         [] { LiberaMapasDeDadosParaJSON(); }},
    };
}
