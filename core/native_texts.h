#pragma once
// The program's only texts that do not come from the page: the tray menu and tooltip, which
// exist before the page loads, the adhan notification's stop button, the labels of the dialogs' own
// buttons, and the updater's refusals, which the page shows as they come.
#include <string_view>

namespace noorvia::texts {

inline constexpr std::string_view TRAY_SHOW = "إظهار نورفيا";
inline constexpr std::string_view STOP_ADHAN = "إيقاف الأذان"; // the tray and the notification
inline constexpr std::string_view TRAY_QUIET_DAY = "إسكات أذان اليوم";
inline constexpr std::string_view TRAY_QUIT = "خروج";

inline constexpr std::string_view DIALOG_CANCEL = "إلغاء";
inline constexpr std::string_view DIALOG_OPEN = "فتح";
inline constexpr std::string_view DIALOG_SAVE = "حفظ";
inline constexpr std::string_view DIALOG_OK = "حسنًا";

inline constexpr std::string_view UPDATE_SYSTEM_WIDE =
    "نورفيا مثبّت على مستوى النظام، فحدّثه من مدير الحزم (مثل apt).";
inline constexpr std::string_view UPDATE_NOT_INSTALLED =
    "هذه النسخة من نورفيا لا تُحدَّث من داخلها؛ ثبّت النسخة الجديدة يدويًا.";

} // namespace noorvia::texts
