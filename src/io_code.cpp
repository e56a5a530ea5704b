/*
 * Picks a fixed text for a named code and falls back to a numbered one, so system error 5 gives
 * "I/O ｴﾗｰ (5)", not the access text.
 */
#include "io_code.h"

namespace map2csv {

std::string IoCodeText(IoCode code) {
  if (!code.generic()) {
    switch (code.number()) {
      case IoCode::kFileNotFound:
        return "ﾌｧｲﾙが見つかりません";
      case IoCode::kBadFileName:
        return "不正なﾌｧｲﾙ名です";
      case IoCode::kTooManyOpenFiles:
        return "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます";
      case IoCode::kAccessDenied:
        return "ﾌｧｲﾙへのｱｸｾｽが拒否されました";
      case IoCode::kReadBeyondEnd:
        return "ﾌｧｲﾙの末尾以降を読み込みました";
      case IoCode::kDiskFull:
        return "ﾃﾞｨｽｸがいっぱいです";
      case IoCode::kNotNumeric:
        return "入力値が数値ではありません";
      // Named codes without a text, such as 103, take the numbered form too.
      default:
        break;
    }
  }
  return "I/O ｴﾗｰ (" + std::to_string(code.number()) + ")";
}

}  // namespace map2csv
