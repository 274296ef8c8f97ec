// The Analyzer page: a scratch pad for one line of script, with paste, copy,
// lay-out and join commands.
#include <QPlainTextEdit>
#include <QPushButton>

#include "Anchors.h"
#include "Controls.h"
#include "Fonts.h"
#include "UtilMain.h"

using namespace Qt::StringLiterals;

namespace orbel {

QWidgetList TFormMain::BuildAnalyzePage() {
  TabAnalyze = AddPage(u"Analyzer"_s);

  MemoAnalyze = new QPlainTextEdit(TabAnalyze);
  MemoAnalyze->setGeometry(0, 48, 552, 326);
  MemoAnalyze->setFont(FixedPitchFont());
  MemoAnalyze->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoAnalyze->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoAnalyze->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoAnalyze->setTabChangesFocus(true);
  AnchorToAllEdges(MemoAnalyze, kDesignPageSize);

  BtnPaste = MakeButton(TabAnalyze, u"貼り付け(&P)"_s, {8, 8, 105, 33});
  BtnCopy = MakeButton(TabAnalyze, u"コピー(&C)"_s, {120, 8, 105, 33});
  BtnAnalyze = MakeButton(TabAnalyze, u"分析(&A)"_s, {232, 8, 105, 33});
  BtnAnalyze->setDefault(true);
  BtnLinize = MakeButton(TabAnalyze, u"一行化(&L)"_s, {344, 8, 105, 33});

  return {MemoAnalyze, BtnPaste, BtnCopy, BtnAnalyze, BtnLinize};
}

} // namespace orbel
