/*
 * Changes a stored screen string by loading it into a screen state, applying the transform and
 * encoding the state again; a refusal returns the stored text.
 */
#include "ScreenTransform.h"

#include "ScreenEncoder.h"
#include "ScreenStateLoader.h"
#include "ScreenStrings.h"

namespace pimo {

TransformedString TransformString(std::string_view stored, const ScreenTransform& transform) {
    TransformedString out;
    out.Text = std::string(stored);
    if (transform.ShortStringsStay > 0 && stored.size() <= transform.ShortStringsStay)
        return out;
    ScreenState screen;
    // The load's own report is dropped here; the caller sees only what Apply returns.
    LoadScreenInto(screen, stored);
    out.Result = transform.Apply(screen);
    if (!out.Result.Refusal.empty())
        return out;
    out.Text = EncodeScreen(screen);
    // A string shorter than 4 characters has no links: it reads as "0000".
    if (!transform.WritesLinks)
        out.Text.replace(0, 4,
                         stored.size() < 4 ? std::string_view(kEmptyScreen) : stored.substr(0, 4));
    return out;
}

} // namespace pimo
