// The form's framework hooks as code outside TForm's members reaches them: the backends' paint
// routines and control code, and the platform's own tests. The units never include this header.
#pragma once

#include <memory>
#include <vector>

#include "platform/forms.h"

struct FormBackend {
    static void PaintClient(TForm& form, TCanvas& canvas, const TRect& area) {
        form.PaintClient(canvas, area);
    }
    static bool AreaHasOneLayer(const TForm& form, const TRect& area) {
        return form.AreaHasOneLayer(area);
    }
    static void RunOnPaint(TForm& form) { form.RunOnPaint(); }
    static const std::vector<std::unique_ptr<TComponent>>& Components(const TForm& form) {
        return form.Components();
    }
    static void DestroyHandle(TForm& form) { form.DestroyHandle(); }
    static void WindowPlaced(TForm& form, const TRect& outer, int clientWidth, int clientHeight) {
        form.WindowPlaced(outer, clientWidth, clientHeight);
    }
};
