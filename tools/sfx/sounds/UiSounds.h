#pragma once
#include "tools/sfx/synth/Buffer.h"

// Button and menu feedback: short, quiet at the ends, and easy to tell apart at a glance.
namespace tagalong::sfx {

/// "btn_click": a crisp, short tick for most buttons.
Buffer MakeBtnClick();
/// "btn_buy": a bright two-note coin chime for buying and reward offers.
Buffer MakeBtnBuy();
/// "btn_close": a soft downward pop for closing a window.
Buffer MakeBtnClose();
/// "btn_error": a low double buzz that says no.
Buffer MakeBtnError();
/// "star": a tiny sparkling ding, short enough to repeat every 0.1 s without smearing.
Buffer MakeStar();
/// "swap": a quick whoosh with a flick at its end, for switching tabs.
Buffer MakeSwap();

}  // namespace tagalong::sfx
