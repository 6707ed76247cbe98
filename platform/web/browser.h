// browser.h -- the page around the game: its clock, its naps, and what it is told
//
// The JavaScript side of the web device, in one place: everything else of the device is C++.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::web::browser {

// The page's monotonic clock, in milliseconds.
double NowMs();
// Milliseconds since local midnight now.
double LocalTimeOfDayMs();
// Gives the page control until the clock reads deadline_ms, or a little after. A precise
// nap never ends before it (a timer that ends early is followed by short turns); one that
// waits for input ends as soon as a key, a button or a move comes.
void NapUntil(double deadline_ms, bool precise, bool for_input);
// Input has arrived: a nap waiting for input ends.
void WakeForInput();

// Shows the 640 x 480 RGBA picture on the canvas at the next animation frame.
void ShowPicture(const std::uint32_t* rgba);
// The last picture still waits for its frame (a hidden tab paints none).
bool PicturePending();
// The canvas's size on the page, in CSS pixels.
void CanvasSize(double& width, double& height);

// The rate of the page's audio, 0 before the player's first gesture started it.
int AudioSampleRate();
// Plays the samples right after the ones before, or soon after a silence.
void PlaySamples(const float* samples, int count);
// The page's test hooks see every tone the speaker took, by the device's clock, and every timed
// wait: when it began, its deadline and when it ended (the page's clock, milliseconds).
void ReportTone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end);
void ReportWait(double begun_ms, double deadline_ms, double ended_ms);

// The file as the browser kept it in IndexedDB, if it kept it. When the browser keeps
// nothing (private mode, storage off) the reason is kept for a later save to report.
void LoadStoredFile(std::string_view path);
// Writes the file to IndexedDB; a failure shows the fatal message on the page, named so.
void StoreFile(std::string_view path, std::string_view name);
// Waits until this page alone holds the file among the site's pages (while the browser has
// no locks, at once).
void LockStoredFile(std::string_view path);
// Lets go of the file, once the last store has ended when asked to wait for it.
void UnlockStoredFile(std::string_view path, bool when_stored);

// Holds the page's sound where it is (a pause), or lets it go on.
void HoldSound(bool hold);
// Lets the page's audio rest while the speaker is silent, or wakes it for a tone.
void RestSound(bool rest);
// The page's settings catch a mouse's short clicks too.
bool MouseCatchesClicks();

// Calls back when the page is being closed or left.
void OnPageHide(void (*callback)());
// Calls back when the page is hidden (another tab, the phone's home screen) or shown again.
void OnVisibilityChange(void (*callback)(bool hidden));
// The page shows the message over the canvas.
void ShowFatalMessage(std::string_view utf8);

}  // namespace platform::web::browser
