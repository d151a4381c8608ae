/*
 * Measures stages by solving them at several launch delays, judges the results against the floors,
 * and prints them as Markdown or JSON. MeasureAll runs Measure for each stage in a child process
 * and gets the row back as JSON text through a pipe, so RowJson and RowFrom must agree on their
 * keys. What depends on other stages cannot be known in a child: FindNearest fills it in
 * afterwards, over all the rows together. Call it before Faults, Markdown or ToJson if the nearest
 * layout is to count there.
 */
#include "StageTable.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"
#include "platform/core/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/shell/Sandbox.h"
#include "qa/StageChecks.h"

namespace sp::tool {
namespace {

using Json = nlohmann::json;

// The format must take exactly one double; text beyond 47 bytes is cut off.
std::string Format(const char* format, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Takes a share from 0 to 1: 0.125 becomes 12.5%.
std::string Percent(float share) { return Format("%.1f%%", share * 100.0); }
std::string Degrees(float d) { return Format("%.1f°", d); }
std::string Seconds(float s) { return Format("%.1f s", s); }

Json WindowJson(const Window& w) {
  return {{"width", w.width}, {"middle", w.middle}, {"first", w.first}, {"last", w.last}};
}
Window WindowFrom(const Json& j) {
  return {j.at("width").get<float>(), j.at("middle").get<float>(), j.at("first").get<float>(),
          j.at("last").get<float>()};
}

// Serves both the pipe from the child processes and the table ToJson writes. The floor is worked
// out from the stage number for the table's readers; RowFrom does not read it back.
Json RowJson(const StageRow& r) {
  Json windows = Json::array(), seen = Json::array();
  for (int i = 0; i < kDelayCount; ++i) {
    windows.push_back(r.windows[i]);
    seen.push_back(r.seen[i]);
  }
  return {{"stage", r.stage},
          {"fileHash", r.fileHash},
          {"bossHitPoint", r.bossHitPoint},
          {"allies", r.allies},
          {"win", r.win},
          {"lose", r.lose},
          {"miss", r.miss},
          {"windows", windows},
          {"everyDelay", WindowJson(r.everyDelay)},
          {"floor", Floors::Window(r.stage)},
          {"median", r.timing.median},
          {"longest", r.timing.longest},
          {"longestMiddle", r.timing.longestMiddle},
          {"windowMiddleSeconds", r.windowMiddleSeconds},
          {"waitMedian", r.waitMedian},
          {"waitLongest", r.waitLongest},
          {"carelessFails", r.carelessFails},
          {"seen", seen},
          {"sightFaults", r.sightFaults},
          {"nearest", r.nearest},
          {"nearestDistance", r.nearestDistance}};
}

// A key read with at() throws when it is missing, while the two waits fall back to 0. The nearest
// layout is left unread, as the child had no other stages to compare with. A new field of StageRow
// must be added here and in RowJson, or it is lost on the way from the child.
StageRow RowFrom(const Json& j) {
  StageRow r;
  r.stage = j.at("stage");
  r.fileHash = j.at("fileHash");
  r.bossHitPoint = j.at("bossHitPoint");
  r.allies = j.at("allies");
  r.win = j.at("win");
  r.lose = j.at("lose");
  r.miss = j.at("miss");
  for (int i = 0; i < kDelayCount; ++i) {
    r.windows[i] = j.at("windows").at(i);
    r.seen[i] = j.at("seen").at(i);
  }
  r.everyDelay = WindowFrom(j.at("everyDelay"));
  r.timing.median = j.at("median");
  r.timing.longest = j.at("longest");
  r.timing.longestMiddle = j.at("longestMiddle");
  r.windowMiddleSeconds = j.at("windowMiddleSeconds");
  r.waitMedian = j.value("waitMedian", 0.0);
  r.waitLongest = j.value("waitLongest", 0.0);
  r.carelessFails = j.at("carelessFails");
  r.sightFaults = j.at("sightFaults").get<std::vector<std::string>>();
  return r;
}

// Runs `work(i)` for every i below `count` in up to `jobs` child processes at once and collects
// the text each writes; a child that fails leaves "".
template <typename Work>
std::vector<std::string> InProcesses(size_t count, int jobs, Work work) {
  // Results are stored by index, so they keep the order of the input whichever child ends first.
  std::vector<std::string> out(count);
  std::map<pid_t, std::pair<size_t, int>> running;  // pid: index, read end of its pipe
  size_t next = 0;
  auto collect = [&] {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    auto it = running.find(pid);
    if (it == running.end()) return;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(it->second.second, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(it->second.second);
    // Text from a child that threw or was killed is dropped; its entry stays empty, which
    // MeasureAll takes as the sign of failure.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) out[it->second.first] = std::move(text);
    running.erase(it);
  };
  while (next < count || !running.empty()) {
    // Starts children until the limit is reached, then collects one to free a place. A job count
    // of 0 or less still runs one at a time.
    if (next < count && static_cast<int>(running.size()) < std::max(1, jobs)) {
      int fds[2];
      if (pipe(fds) != 0) break;
      // The child gets a copy of the unflushed output buffer, and text still in it could be
      // printed twice.
      std::fflush(stdout);
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        int code = 0;
        try {
          const std::string text = work(next);
          // A write to a pipe may take only part of the text, so the rest is sent from where it
          // stopped.
          for (size_t done = 0; done < text.size();) {
            const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += size_t(n);
          }
        } catch (const std::exception& e) {
          std::fprintf(stderr, "slingparty-tool: %s\n", e.what());
          code = 1;
        }
        close(fds[1]);
        // Leaves without running the exit handlers and static destructors copied from the parent,
        // and without flushing its copied buffers.
        _exit(code);
      }
      // The parent must drop its write end, or reading the pipe would never come to an end of
      // file. Doing it before the next fork also keeps later children from inheriting it.
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        break;
      }
      running[pid] = {next++, fds[0]};
      continue;
    }
    collect();
  }
  return out;
}

}  // namespace

// Maps 0..360 to a signed angle: 270 becomes -90, while 180 stays 180.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// Takes the launches as evenly spread over the full circle, index 0 at 0 degrees. With 72 launches
// a step is 5 degrees, so a run of 4 from index 70 is 20 wide, first at -10 (350) and last at 5
// (index 73 wraps to 1). The width counts a whole step for each launch, hence 20 and not the 15
// between first and last. No winning run gives an empty window.
Window Widest(const std::vector<StageSolver::Launch>& launches) {
  const std::vector<StageSolver::Run> runs = StageSolver::WinningRuns(launches);
  if (runs.empty()) return {};
  const int total = static_cast<int>(launches.size());
  const float step = 360.0f / static_cast<float>(total);
  auto degrees = [&](int i) { return Signed(step * static_cast<float>(i % total)); };
  const StageSolver::Run& r = runs.front();
  return {step * static_cast<float>(r.count), degrees(r.Middle(total)), degrees(r.first),
          degrees(r.first + r.count - 1)};
}

// Both lines give 8 at stage 10, so the floor has no jump there; stage 35 gives 7.
float Floors::Window(int stage) {
  // Wide on the first stage, 8 degrees on the tenth, then slowly down to 6 on the sixtieth.
  if (stage <= 10) return 24 - 16.0f * static_cast<float>(stage - 1) / 9;
  return 8 - 2.0f * static_cast<float>(stage - 10) / 50;
}

// Gives one sentence for each limit the row breaks, and an empty list when it breaks none. The
// small tolerances keep rounding in the floats from failing a value that lies exactly on its
// limit.
std::vector<std::string> StageRow::Faults() const {
  std::vector<std::string> out;
  if (everyDelay.width + 1e-3f < Floors::Window(stage))
    out.push_back("the window winning at every delay is " + Degrees(everyDelay.width) + ", under the floor " +
                  Degrees(Floors::Window(stage)));
  if (miss > Floors::kMissShare + 1e-6f) out.push_back(Percent(miss) + " of the aims miss");
  if (timing.median > Floors::kMedianSeconds) out.push_back("the median win takes " + Seconds(timing.median));
  if (windowMiddleSeconds > Floors::kMiddleSeconds)
    out.push_back("the window's middle takes " + Seconds(windowMiddleSeconds));
  if (stage >= 2 && !carelessFails) out.push_back("a shot straight at the boss wins");
  if (waitMedian > Floors::kWaitMedianSeconds) out.push_back("the median wait is " + Seconds(waitMedian));
  if (waitLongest > Floors::kWaitLongestSeconds) out.push_back("the longest wait is " + Seconds(waitLongest));
  for (const std::string& s : sightFaults) out.push_back("sight: " + s);
  // A nearest of 0 means no layout was compared, so its distance of 0 must not be read as a copy
  // of another stage.
  if (nearest > 0 && nearestDistance < StageChecks::kLeastDistance)
    out.push_back("the layout is " + Format("%.2f", nearestDistance) + " from stage " +
                  std::to_string(nearest));
  return out;
}

// Solves the stage once for each delay. The shares, times and waits come from the first delay
// alone, while the everyDelay window needs the launches of all of them, which is why they are kept
// in turns. The stage must have a Player and a Boss, whose positions are read without a check.
StageRow Measure(const std::string& path, int stage, int directions) {
  StageRow row;
  row.stage = stage;
  if (auto file = Resources::Find(path, ".json")) row.fileHash = StageChecks::FileHash(*file);
  StageSolver::Options options;
  options.directions = directions;
  std::vector<std::vector<StageSolver::Launch>> turns;
  for (int i = 0; i < kDelayCount; ++i) {
    options.delay = kDelays[i];
    turns.push_back(StageSolver::Solve(path, options));
    row.windows[i] = Widest(turns.back()).width;
    const std::vector<StageChecks::SeenAlly> seen = StageChecks::Sight(path, turns.back(), options);
    row.seen[i] = static_cast<int>(seen.size());
    for (const StageChecks::SeenAlly& s : seen)
      if (!s.agrees)
        row.sightFaults.push_back(s.name + " at " + Degrees(s.degrees) + " (" + Format("%g", kDelays[i]) +
                                  " s): " + std::to_string(s.wins) + " of " + std::to_string(s.aims) +
                                  " win");
  }
  // The reference stays valid because nothing is added to turns after this point.
  const std::vector<StageSolver::Launch>& first = turns.front();
  const StageSolver::Shares s = StageSolver::Count(first);
  row.win = s.Of(StageSolver::Outcome::Win);
  row.lose = s.Of(StageSolver::Outcome::Lose);
  row.miss = s.Of(StageSolver::Outcome::Miss);
  row.bossHitPoint = first.empty() ? 0 : first[0].bossHitPoint;
  row.timing = StageSolver::WinningTimes(first, StageSolver::ThumbAims(static_cast<int>(first.size())));
  const StageSolver::Waits waits = StageSolver::WaitingTimes(first);
  row.waitMedian = waits.median;
  row.waitLongest = waits.longest;
  const std::vector<StageSolver::Launch> every = StageSolver::WinningInAll(turns);
  row.everyDelay = Widest(every);
  // The solves share the same directions, so an index into the launches winning at every delay
  // picks the same aim in the first solve. Without such a window the seconds keep their default.
  if (const auto runs = StageSolver::WinningRuns(every); !runs.empty())
    row.windowMiddleSeconds =
        first[static_cast<size_t>(runs.front().Middle(static_cast<int>(first.size())))].seconds;

  Vector3 player, boss;
  {
    Sandbox box;
    StageSolver::SetUp(box, path, options.dt);
    row.allies = static_cast<int>(box.scene().FindGameObjectsWithTag("Ally").size());
    player = box.scene().FindWithTag("Player")->transform().position();
    boss = box.scene().FindWithTag("Boss")->transform().position();
  }
  // The loop above left the last delay in the options, and the careless shot is made without
  // waiting.
  options.delay = 0;
  const StageSolver::Launch careless = StageSolver::Simulate(path, boss - player, options);
  // A miss counts as failing too, not just a loss.
  row.carelessFails = careless.outcome != StageSolver::Outcome::Win;
  return row;
}

// paths and stages run in parallel and must be equally long: stages[i] is the number given to
// paths[i]. A failed child throws here, but only after the process loop has ended, and then no
// rows are returned.
std::vector<StageRow> MeasureAll(const std::vector<std::string>& paths, const std::vector<int>& stages,
                                 int directions, int jobs) {
  const std::vector<std::string> texts = InProcesses(
      paths.size(), jobs, [&](size_t i) { return RowJson(Measure(paths[i], stages[i], directions)).dump(); });
  std::vector<StageRow> rows;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].empty()) throw ContentError(paths[i] + ": the measuring process failed");
    rows.push_back(RowFrom(Json::parse(texts[i])));
  }
  return rows;
}

// Compares every row with every other, so rows[i] must belong to paths[i]. The value 0 stands for
// none found yet, which needs stage numbers above 0; a single row keeps it. On equal distances the
// earlier row stays: 0.4, 0.3, 0.3 picks the second.
void FindNearest(std::vector<StageRow>& rows, const std::vector<std::string>& paths) {
  std::vector<StageChecks::Layout> layouts;
  for (const std::string& p : paths) layouts.push_back(StageChecks::ReadLayout(p));
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].nearest = 0;
    rows[i].nearestDistance = 0;
    for (size_t j = 0; j < rows.size(); ++j) {
      if (i == j) continue;
      const float d = StageChecks::Distance(layouts[i], layouts[j]);
      if (rows[i].nearest == 0 || d < rows[i].nearestDistance) {
        rows[i].nearest = rows[j].stage;
        rows[i].nearestDistance = d;
      }
    }
  }
}

std::string MarkdownHeader() {
  return "| Stage | Boss HP | Allies | Win | Lose | Miss | Widest window 0 s | 1 s | 2 s | 3 s "
         "| Winning at every delay | Floor | To the boss: median | longest | its middle "
         "| Release to verdict: median | longest | Sight | Nearest layout |\n"
         "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---|---|\n";
}

std::string Markdown(const StageRow& r) {
  std::string windows;
  for (float w : r.windows) windows += " " + Degrees(w) + " |";
  char every[96];
  std::snprintf(every, sizeof every, "%.1f° wide at %.1f° (%.1f° to %.1f°)", r.everyDelay.width,
                r.everyDelay.middle, r.everyDelay.first, r.everyDelay.last);
  int seen = 0;
  // The most allies in view at any one delay, not their sum: 2, 3, 1 and 3 show as 3. When there
  // are sight faults, their number is shown in its place.
  for (int s : r.seen) seen = std::max(seen, s);
  const std::string sight = r.sightFaults.empty() ? "holds (" + std::to_string(seen) + " in view)"
                                                  : std::to_string(r.sightFaults.size()) + " faults";
  const std::string nearest =
      r.nearest > 0 ? Format("%.2f", r.nearestDistance) + " (" + std::to_string(r.nearest) + ")" : "";
  return "| " + std::to_string(r.stage) + " | " + std::to_string(r.bossHitPoint) + " | " +
         std::to_string(r.allies) + " | " + Percent(r.win) + " | " + Percent(r.lose) + " | " +
         Percent(r.miss) + " |" + windows + " " + every + " | " + Degrees(Floors::Window(r.stage)) + " | " +
         Seconds(r.timing.median) + " | " + Seconds(r.timing.longest) + " | " +
         Seconds(r.windowMiddleSeconds) + " | " + sight + " | " + nearest + " |\n";
}

std::string ToJson(const std::vector<StageRow>& rows) {
  // Made an array from the start, so that no rows give [] and not null.
  Json stages = Json::array();
  for (const StageRow& r : rows) stages.push_back(RowJson(r));
  Json table = {{"delays", kDelays}, {"stages", stages}};
  return table.dump(1) + "\n";
}

}  // namespace sp::tool
