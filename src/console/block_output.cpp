#include "console/block_output.h"

void BlockOutput::send(std::string_view bytes) {
  if (!failed_ && !handOver(bytes)) failed_ = true;  // nothing more will reach it
}

void BlockOutput::write(std::string_view text) {
  if (failed_) return;
  if (lineEnds_ == LineEnds::kCrLf) {
    for (size_t lineEnd = text.find('\n'); lineEnd != std::string_view::npos;
         lineEnd = text.find('\n')) {
      held_.append(text.substr(0, lineEnd)).append("\r\n");
      text.remove_prefix(lineEnd + 1);
    }
  } else if (held_.empty() && text.size() >= kBlockBytes) {
    send(text);  // a block on its own: no need to copy it first
    return;
  }
  held_.append(text);
  if (held_.size() >= kBlockBytes) flush();
}

void BlockOutput::flush() {
  if (held_.empty()) return;
  send(held_);
  held_.clear();
}
