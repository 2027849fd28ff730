#pragma once
// Private to engine/audio.

namespace velmora::detail {

// While alive, libasound's own messages to standard error are dropped. SDL probes ALSA for a card
// and, on a machine with none, libasound prints a screenful before SDL reports the failure; the
// device says it once, in its own log line. Does nothing where libasound is absent.
class QuietAlsa {
  public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    void* library_ = nullptr;
};

}  // namespace velmora::detail
