#include "export/history_chart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "export/export_texts.h"
#include "export/markup_text.h"
#include "text/charset.h"

namespace {

// Geometry, in pixels.
constexpr double kLeft = 64;    // the rank labels and the axis title
constexpr double kTop = 72;     // the title and the line under it
constexpr double kBottom = 56;  // the time labels and the axis title
constexpr double kPlotWidth = 720;
constexpr double kRowHeight = 26;  // per rank shown, within the limits below
constexpr double kMinPlotHeight = 260;
constexpr double kMaxPlotHeight = 560;
constexpr double kLabelGap = 10;     // from the plot to the names
constexpr double kLabelLine = 15;    // between two names' baselines
constexpr double kCharWidth = 7.2;   // a column of 12 px text, roughly
constexpr size_t kNameColumns = 34;  // a longer name is cut, with a mark
constexpr size_t kTitleColumns = 80;
constexpr int kMaxTicks = 10;

constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                    "#8c564b", "#e377c2", "#17becf", "#bcbd22", "#7f7f7f",
                                    "#393b79", "#ad494a", "#637939", "#8c6d31", "#7b4173",
                                    "#3182bd", "#e6550d", "#31a354", "#756bb1", "#636363"};
constexpr size_t kColourCount = sizeof kColours / sizeof kColours[0];
// Past as many teams as colours, the lines tell themselves apart by dashes too.
constexpr const char* kDashes[] = {"", "7 3", "2 3", "7 3 2 3"};
constexpr size_t kDashCount = sizeof kDashes / sizeof kDashes[0];

// Coordinates with one decimal, whatever the C locale says of decimal points.
void appendCoordinate(std::string& out, double value) {
  const auto tenths = static_cast<int64_t>(std::llround(value * 10));
  if (tenths < 0) out.push_back('-');
  const int64_t magnitude = tenths < 0 ? -tenths : tenths;
  appendNumber(out, magnitude / 10);
  if (magnitude % 10 != 0) {
    out.push_back('.');
    out.push_back(static_cast<char>('0' + magnitude % 10));
  }
}

struct Attribute {
  const char* name;
  double value;
};

// ` name="value"` for each.
void appendAttributes(std::string& out, std::initializer_list<Attribute> attributes) {
  for (const Attribute& attribute : attributes) {
    out.push_back(' ');
    out.append(attribute.name).append("=\"");
    appendCoordinate(out, attribute.value);
    out.push_back('"');
  }
}

std::string clockLabel(int64_t minutes) {
  std::string text;
  appendNumber(text, minutes / 60);
  text.push_back(':');
  if (minutes % 60 < 10) text.push_back('0');
  appendNumber(text, minutes % 60);
  return text;
}

// The distance between ticks: the first of the steps that gives at most kMaxTicks of them.
int64_t tickStep(int64_t span, std::initializer_list<int64_t> steps) {
  int64_t step = 1;
  for (int64_t candidate : steps) {
    step = candidate;
    if (span / step < kMaxTicks) return step;
  }
  // Past the list: multiples of the last.
  while (span / step >= kMaxTicks) step *= 2;
  return step;
}

// A contest text as the chart shows it: by the printable rule of UTF-8 displays (a control
// character shows as "?"), cut to `columns`, escaped. Gives the columns it takes.
size_t appendShownText(std::string& out, std::string_view text, size_t columns) {
  const Utf8Charset charset;
  std::string shown;
  const size_t taken = appendShownFitted(charset, text, columns, shown);
  appendMarkupText(out, shown);
  return taken;
}

class Chart {
 public:
  Chart(const Contest& contest, const RankHistory& history) : contest_(contest), history_(history) {
    const auto followed = static_cast<int32_t>(history.teams.size());
    // Ranks down to about twice the teams followed, and at least every final rank.
    shownRanks_ = std::min(history.worstRank, std::max(2 * followed, followed + 10));
    for (const TeamRankHistory& team : history.teams) {
      shownRanks_ = std::max(shownRanks_, team.steps.back().rank);
    }
    shownRanks_ = std::max(shownRanks_, 2);
    plotHeight_ = std::clamp(kRowHeight * shownRanks_, kMinPlotHeight, kMaxPlotHeight);
    size_t widest = 0;
    for (const TeamRankHistory& team : history.teams) {
      labels_.push_back(label(team));
      widest = std::max(widest, labelColumns_.back());
    }
    width_ = kLeft + kPlotWidth + kLabelGap + std::max<double>(60, kCharWidth * widest) + 16;
    placeLabels();
    height_ = std::max(kTop + plotHeight_ + kBottom, lowestLabel_ + 16);
  }

  std::string svg() const {
    std::string out;
    out.append(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"");
    appendAttributes(out, {{"width", width_}, {"height", height_}});
    out.append(" viewBox=\"0 0 ");
    appendCoordinate(out, width_);
    out.push_back(' ');
    appendCoordinate(out, height_);
    out.append(
        "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" font-size=\"12\">\n"
        "<title>");
    appendShownText(out, contest_.contestName, kTitleColumns);
    out.append("</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
    // The plot, and its parts before and after the freeze: a frozen feed's lines are drawn
    // on after it faintly and dashed, since the ranks there are only those of runs judged.
    out.append("<defs><clipPath id=\"plot\"><rect");
    appendAttributes(out,
                     {{"x", kLeft}, {"y", kTop}, {"width", kPlotWidth}, {"height", plotHeight_}});
    out.append("/></clipPath>");
    if (frozenPart()) {
      const double freeze = x(history_.freezeMinute);
      out.append("<clipPath id=\"judged\"><rect");
      appendAttributes(out, {{"x", kLeft}, {"y", kTop}, {"width", freeze - kLeft},
                             {"height", plotHeight_}});
      out.append("/></clipPath><clipPath id=\"frozen\"><rect");
      appendAttributes(out, {{"x", freeze}, {"y", kTop}, {"width", kLeft + kPlotWidth - freeze},
                             {"height", plotHeight_}});
      out.append("/></clipPath>");
    }
    out.append("</defs>\n");
    writeTitle(out);
    writeAxes(out);
    writeFreeze(out);
    writeLines(out);
    out.append("</svg>\n");
    return out;
  }

 private:
  double x(int64_t minute) const {
    return kLeft + kPlotWidth * static_cast<double>(minute) / history_.endMinute;
  }
  // Ranks past the ones shown lie just below the plot, where the clip hides them.
  double y(int32_t rank) const {
    const double shown = std::min<double>(rank, shownRanks_ + 1);
    return kTop + plotHeight_ * (shown - 0.5) / shownRanks_;
  }
  // Teams on the same rank at once would draw over each other: each line is moved a little.
  double offset(size_t team) const {
    const double count = static_cast<double>(history_.teams.size());
    const double spacing = std::min(1.6, 14.0 / count);
    return (static_cast<double>(team) - (count - 1) / 2) * spacing;
  }
  const char* colour(size_t team) const { return kColours[team % kColourCount]; }
  const char* dashes(size_t team) const { return kDashes[(team / kColourCount) % kDashCount]; }

  std::string label(const TeamRankHistory& team) {
    std::string text;
    appendNumber(text, team.steps.back().rank);
    text.append(". ");
    const size_t columns = text.size();
    labelColumns_.push_back(columns +
                            appendShownText(text, contest_.teams[team.team].name, kNameColumns));
    return text;
  }

  // Names in board order down the right side, each at its line's end unless the one above
  // is in the way.
  void placeLabels() {
    double previous = -1e9;
    for (size_t i = 0; i < history_.teams.size(); ++i) {
      const double end = y(history_.teams[i].steps.back().rank) + offset(i);
      const double baseline = std::max(end + 4, previous + kLabelLine);
      labelBaselines_.push_back(baseline);
      previous = baseline;
    }
    lowestLabel_ = history_.teams.empty() ? 0 : previous;
  }

  void writeTitle(std::string& out) const {
    out.append("<text");
    appendAttributes(out, {{"x", kLeft}, {"y", 28}});
    out.append(" font-size=\"18\" font-weight=\"bold\" fill=\"#222\">");
    appendShownText(out, contest_.contestName, kTitleColumns);
    out.append("</text>\n<text");
    appendAttributes(out, {{"x", kLeft}, {"y", 50}});
    out.append(" font-size=\"13\" fill=\"#555\">");
    if (history_.teams.empty()) {
      out.append("No teams");
    } else {
      out.append("Rank of the top ");
      appendNumber(out, static_cast<int64_t>(history_.teams.size()));
      out.append(history_.teams.size() == 1 ? " team" : " teams");
      if (history_.toMoment) {
        out.append(" at minute ");
        appendNumber(out, history_.endMinute);
        out.append(", ");
      } else {
        out.append(" at the end, ");
      }
      if (history_.minutesPerStep == 1) {
        out.append("minute by minute");
      } else {
        out.append("in steps of ");
        appendNumber(out, history_.minutesPerStep);
        out.append(" minutes");
      }
    }
    out.append("</text>\n");
  }

  void writeAxes(std::string& out) const {
    const double bottom = kTop + plotHeight_;
    const double right = kLeft + kPlotWidth;
    out.append("<g stroke=\"#e4e4e4\" stroke-width=\"1\">\n");
    const int64_t minutes = history_.endMinute;
    const int64_t minuteStep =
        tickStep(minutes, {1, 2, 5, 10, 15, 20, 30, 60, 120, 180, 240, 360, 720, 1440});
    for (int64_t minute = 0; minute <= minutes; minute += minuteStep) {
      out.append("<line");
      appendAttributes(out, {{"x1", x(minute)}, {"y1", kTop}, {"x2", x(minute)}, {"y2", bottom}});
      out.append("/>\n");
    }
    const int64_t rankStep = tickStep(shownRanks_ - 1, {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000});
    std::vector<int64_t> ranks{1};
    for (int64_t rank = rankStep; rank <= shownRanks_; rank += rankStep) {
      if (rank != 1) ranks.push_back(rank);
    }
    for (int64_t rank : ranks) {
      const double at = y(static_cast<int32_t>(rank));
      out.append("<line");
      appendAttributes(out, {{"x1", kLeft}, {"y1", at}, {"x2", right}, {"y2", at}});
      out.append("/>\n");
    }
    out.append("</g>\n<rect");
    appendAttributes(out,
                     {{"x", kLeft}, {"y", kTop}, {"width", kPlotWidth}, {"height", plotHeight_}});
    out.append(" fill=\"none\" stroke=\"#888\"/>\n");

    out.append("<g fill=\"#444\" text-anchor=\"middle\">\n");
    for (int64_t minute = 0; minute <= minutes; minute += minuteStep) {
      out.append("<text");
      appendAttributes(out, {{"x", x(minute)}, {"y", bottom + 18}});
      out.append(">").append(clockLabel(minute)).append("</text>\n");
    }
    out.append("<text");
    appendAttributes(out, {{"x", kLeft + kPlotWidth / 2}, {"y", bottom + 42}});
    out.append(">contest time (h:mm)</text>\n</g>\n<g fill=\"#444\" text-anchor=\"end\">\n");
    for (int64_t rank : ranks) {
      out.append("<text");
      appendAttributes(out, {{"x", kLeft - 8}, {"y", y(static_cast<int32_t>(rank)) + 4}});
      out.append(">");
      appendNumber(out, rank);
      out.append("</text>\n");
    }
    out.append("</g>\n<text");
    appendAttributes(out, {{"x", 18}, {"y", kTop + plotHeight_ / 2}});
    out.append(" fill=\"#444\" text-anchor=\"middle\" transform=\"rotate(-90 18 ");
    appendCoordinate(out, kTop + plotHeight_ / 2);
    out.append(")\">rank</text>\n");
  }

  bool frozenPart() const { return history_.freezeMinute >= 0 && history_.frozenAfter; }

  // A line down the plot where the public board froze.
  void writeFreeze(std::string& out) const {
    if (history_.freezeMinute < 0) return;
    const double at = x(history_.freezeMinute);
    out.append("<line");
    appendAttributes(out, {{"x1", at}, {"y1", kTop - 6}, {"x2", at}, {"y2", kTop + plotHeight_}});
    out.append(" stroke=\"#3465a4\" stroke-width=\"1.5\" stroke-dasharray=\"5 3\"/>\n<text");
    appendAttributes(out, {{"x", at + 4}, {"y", kTop - 8}});
    out.append(" font-size=\"11\" fill=\"#3465a4\">");
    out.append(frozenPart() ? "frozen: results not known" : "freeze");
    out.append("</text>\n");
  }

  void writeLines(std::string& out) const {
    if (!frozenPart()) {
      writePaths(out, "plot", "", "");
    } else {
      writePaths(out, "judged", "", "");
      writePaths(out, "frozen", "2 4", " stroke-opacity=\"0.45\"");
    }
    writeLabels(out);
  }

  // Every team's line, clipped to `clip`; with `frozenDashes`, dashed so whatever the team's
  // own dashes.
  void writePaths(std::string& out, const char* clip, const char* frozenDashes,
                  const char* extra) const {
    const double right = kLeft + kPlotWidth;
    out.append("<g fill=\"none\" stroke-width=\"2.5\" stroke-linejoin=\"round\" clip-path=\"url(#")
        .append(clip)
        .append(")\"")
        .append(extra)
        .append(">\n");
    // The last in board order first, so that the leaders' lines lie on top.
    for (size_t i = history_.teams.size(); i-- > 0;) {
      const std::vector<RankStep>& steps = history_.teams[i].steps;
      const double shift = offset(i);
      const char* dash = *frozenDashes != '\0' ? frozenDashes : dashes(i);
      out.append("<path stroke=\"").append(colour(i)).push_back('"');
      if (*dash != '\0') out.append(" stroke-dasharray=\"").append(dash).push_back('"');
      out.append(" d=\"M");
      appendCoordinate(out, x(0));
      out.push_back(' ');
      appendCoordinate(out, y(steps.front().rank) + shift);
      for (size_t s = 1; s < steps.size(); ++s) {
        out.append("H");
        appendCoordinate(out, x(steps[s].minute));
        out.append("V");
        appendCoordinate(out, y(steps[s].rank) + shift);
      }
      out.append("H");
      appendCoordinate(out, right);
      out.append("\"/>\n");
    }
    out.append("</g>\n");
  }

  void writeLabels(std::string& out) const {
    const double right = kLeft + kPlotWidth;
    out.append("<g font-size=\"12\">\n");
    for (size_t i = 0; i < history_.teams.size(); ++i) {
      const double end = y(history_.teams[i].steps.back().rank) + offset(i);
      const double baseline = labelBaselines_[i];
      out.append("<path fill=\"none\" stroke=\"").append(colour(i)).append("\" d=\"M");
      appendCoordinate(out, right);
      out.push_back(' ');
      appendCoordinate(out, end);
      out.append("L");
      appendCoordinate(out, right + kLabelGap - 3);
      out.push_back(' ');
      appendCoordinate(out, baseline - 4);
      out.append("\"/>\n<text");
      appendAttributes(out, {{"x", right + kLabelGap}, {"y", baseline}});
      out.append(" fill=\"").append(colour(i)).append("\">").append(labels_[i]).append("</text>\n");
    }
    out.append("</g>\n");
  }

  const Contest& contest_;
  const RankHistory& history_;
  int32_t shownRanks_ = 2;
  double plotHeight_ = kMinPlotHeight;
  double width_ = 0;
  double height_ = 0;
  std::vector<std::string> labels_;  // escaped
  std::vector<size_t> labelColumns_;
  std::vector<double> labelBaselines_;
  double lowestLabel_ = 0;
};

}  // namespace

void writeHistoryChart(const Contest& contest, const RankHistory& history, std::ostream& out) {
  const std::string svg = Chart(contest, history).svg();
  out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
  out.flush();
}
