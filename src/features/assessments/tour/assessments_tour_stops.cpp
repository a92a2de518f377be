// The assessments' screens in the screenshot tour: the list, the preview, each kind of answer input on the
// confirm screen and its dialogs, made through the screens' view models.

#include "assessment_confirm_view_model.h"
#include "assessment_preview_view_model.h"
#include "assessments_list_view_model.h"
#include "assessments_routes.h"
#include "confirm_dialogs_view_model.h"
#include "discrete_slider_input_view_model.h"
#include "drop_down_input_view_model.h"
#include "multiple_choice_input_view_model.h"
#include "tour.h"
#include "tour_moves.h"
#include "tour_stops.h"
#include "video_slider_input_view_model.h"

#include <cmath>

namespace kinu {

namespace {

const QString kList = QStringLiteral("assessments");
const QString kPreview = QStringLiteral("assessment");
const QString kConfirm = QStringLiteral("assessment-confirm-screen");

// From the preview, as INPUT SCORE opens it: the confirm screen once its input is there.
AssessmentConfirmViewModel *confirmFromPreview(Tour &t)
{
    auto *preview = t.waitForScreen<AssessmentPreviewViewModel>();
    if (!preview)
        return nullptr;
    preview->inputScore();
    if (!t.waitForLocation(AssessmentsRoutes::confirm()))
        return nullptr;
    return t.waitForScreen<AssessmentConfirmViewModel>();
}

// Starts on the preview of one assessment, waits for it, and goes on to its confirm screen.
AssessmentConfirmViewModel *confirmScreenOf(Tour &t, int assessmentId, const QJsonObject &moreKeys = {})
{
    QJsonObject keys{{"startingPage", "assessment"}, {"assessmentId", assessmentId}};
    for (auto it = moreKeys.begin(); it != moreKeys.end(); ++it)
        keys.insert(it.key(), it.value());
    t.sendKeys(keys);
    return confirmFromPreview(t);
}

// Chooses the answer at `index` and confirms it, then waits for `dialog`.
bool chooseConfirmAndWaitFor(Tour &t, AssessmentConfirmViewModel *confirm, int index, ConfirmDialogsViewModel::Dialog dialog)
{
    if (!confirm)
        return false;
    confirm->multipleChoice()->tap(index);
    confirm->confirm();
    ConfirmDialogsViewModel *dialogs = confirm->dialogs();
    return t.waitUntil(QStringLiteral("the %1").arg(QString::fromLatin1(QMetaEnum::fromType<ConfirmDialogsViewModel::Dialog>().valueToKey(dialog))),
                       [&] { return dialogs->shown() == dialog; });
}

// A confirm screen with its input shown and, once the input is ready, `choose` done on its view model.
std::function<bool(Tour &)> confirmScreenStop(int assessmentId, std::function<bool(Tour &, AssessmentConfirmViewModel &)> choose)
{
    return [assessmentId, choose](Tour &t) {
        AssessmentConfirmViewModel *confirm = confirmScreenOf(t, assessmentId);
        return confirm && choose(t, *confirm);
    };
}

} // namespace

void registerAssessmentsTourStops(TourStops &stops)
{
    stops.add(QStringLiteral("assessments"), kList, [](Tour &t) {
        t.sendKeys({{"startingPage", "assessments"}});
        return t.waitForScreen<AssessmentsListViewModel>() != nullptr;
    });
    stops.add(QStringLiteral("assessments-loading"), kList, [](Tour &t) {
        t.sendKeys({{"startingPage", "assessments"}, {"apiBaseUrl", t.stalledBackendUrl()}});
        return t.waitForLocation(AssessmentsRoutes::list()) && t.waitForScreen<AssessmentsListViewModel>(ScreenViewModel::Loading);
    });
    stops.add(QStringLiteral("error-screen"), kList, [](Tour &t) {
        t.sendKeys({{"startingPage", "assessments"}, {"apiKey", kRefusedApiKey}});
        return t.waitForScreen<AssessmentsListViewModel>(ScreenViewModel::Error) != nullptr;
    });
    stops.add(QStringLiteral("assessment"), kPreview, [](Tour &t) {
        t.sendKeys({{"startingPage", "assessment"}, {"assessmentId", 1}});
        return t.waitForScreen<AssessmentPreviewViewModel>() != nullptr;
    });
    stops.add(QStringLiteral("assessment-loading"), kPreview, [](Tour &t) {
        t.sendKeys({{"startingPage", "assessment"}, {"assessmentId", 1}, {"apiBaseUrl", t.stalledBackendUrl()}});
        return t.waitForLocation(AssessmentsRoutes::preview(1)) && t.waitForScreen<AssessmentPreviewViewModel>(ScreenViewModel::Loading);
    });
    // Deep Squat: the second panel open.
    stops.add(QStringLiteral("assessment-confirm-screen-drop-down"), kConfirm,
              confirmScreenStop(1, [](Tour &, AssessmentConfirmViewModel &confirm) {
                  confirm.dropDown()->tap(1);
                  return true;
              }));
    // Thoracic Rotation: once the video is open, the handle let go at a third of it.
    stops.add(QStringLiteral("assessment-confirm-screen-video-slider"), kConfirm,
              confirmScreenStop(6, [](Tour &t, AssessmentConfirmViewModel &confirm) {
                  VideoSliderInputViewModel *slider = confirm.videoSlider();
                  if (!t.waitUntil(QStringLiteral("the slider's video to open or fail"), [&] { return slider->ready() || slider->failed(); }))
                      return false;
                  slider->released(std::floor(slider->maximum() / 3));
                  return true;
              }));
    // Toe Touch: the second answer chosen.
    stops.add(QStringLiteral("assessment-confirm-screen-multiple-choice"), kConfirm,
              confirmScreenStop(3, [](Tour &, AssessmentConfirmViewModel &confirm) {
                  confirm.multipleChoice()->tap(1);
                  return true;
              }));
    // Neck Rotation: the handle let go on the middle value.
    stops.add(QStringLiteral("assessment-confirm-screen-discrete-slider"), kConfirm,
              confirmScreenStop(4, [](Tour &, AssessmentConfirmViewModel &confirm) {
                  confirm.discreteSlider()->released(1.0);
                  return true;
              }));
    // Single Leg Balance (bilateral): the left side confirmed.
    stops.add(QStringLiteral("assessment-sides-dialog"), kConfirm, [](Tour &t) {
        return chooseConfirmAndWaitFor(t, confirmScreenOf(t, 5, {{"userId", "tour-sides"}}), 0, ConfirmDialogsViewModel::SidesDialog);
    });
    // From the list, so the dialog offers the next assessment and "SEE ALL".
    stops.add(QStringLiteral("assessment-complete-dialog"), kConfirm, [](Tour &t) {
        t.sendKeys({{"startingPage", "assessments"}, {"userId", "tour-complete"}});
        auto *list = t.waitForScreen<AssessmentsListViewModel>();
        if (!list)
            return false;
        list->open(2);
        return chooseConfirmAndWaitFor(t, confirmFromPreview(t), 1, ConfirmDialogsViewModel::CompletionDialog);
    });
    // The backend refuses to store values for a user identifier longer than it keeps.
    stops.add(QStringLiteral("assessment-error-dialog"), kConfirm, [](Tour &t) {
        return chooseConfirmAndWaitFor(t, confirmScreenOf(t, 3, {{"userId", QString(300, QLatin1Char('u'))}}), 0,
                                       ConfirmDialogsViewModel::ErrorDialog);
    });
}

} // namespace kinu
