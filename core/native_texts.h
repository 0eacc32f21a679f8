#pragma once
// The program's only texts that do not come from the page: the tray menu and tooltip, which
// exist before the page loads, and the labels of the dialogs' own buttons.
#include <string_view>

namespace noorvia::texts {

inline constexpr std::string_view TRAY_SHOW = "إظهار نورفيا";
inline constexpr std::string_view TRAY_STOP_ADHAN = "إيقاف الأذان";
inline constexpr std::string_view TRAY_QUIT = "خروج";

inline constexpr std::string_view DIALOG_CANCEL = "إلغاء";
inline constexpr std::string_view DIALOG_OPEN = "فتح";
inline constexpr std::string_view DIALOG_OK = "حسنًا";

} // namespace noorvia::texts
