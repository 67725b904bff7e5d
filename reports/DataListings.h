#pragma once
// Pages that lay the document's own data out as entered: species codes,
// knowledgebases, stands and the whole file. They compute nothing and change
// nothing. A null record or data object gives the empty text.

#include <QString>
#include <QStringView>

#include <functional>

class CTAVRO3DataStructs;
class CTextOut;
struct TAVRO3_KnowledgebaseStruct;
struct TAVRO3_StandStruct;
struct ReportEnvironment;

// A full page when standalone, else the body alone for another page.
QString HtmlKnowledgebase(const TAVRO3_KnowledgebaseStruct* kb, bool standalone,
                          const ReportEnvironment& env);
QString HtmlStandData(const TAVRO3_StandStruct* stand, bool standalone,
                      const ReportEnvironment& env);
// The same page written into out.
void WriteStandData(CTextOut& out, const TAVRO3_StandStruct* stand, bool standalone,
                    const ReportEnvironment& env);
// Full pages.
QString HtmlFileContents(const CTAVRO3DataStructs* data, const ReportEnvironment& env);
// Takes a page's text piece by piece, in order.
using PageSink = std::function<void(QStringView)>;
// HtmlFileContents' page handed to out a section at a time, never held whole;
// nothing for no data.
void WriteFileContents(const CTAVRO3DataStructs* data, const ReportEnvironment& env,
                       const PageSink& out);
// The same page written into out.
void WriteFileContents(CTextOut& out, const CTAVRO3DataStructs* data, const ReportEnvironment& env);
QString HtmlKnowledgebaseList(const CTAVRO3DataStructs* data, const ReportEnvironment& env);
QString HtmlStandList(const CTAVRO3DataStructs* data, const ReportEnvironment& env);
QString HtmlSpeciesCodes(const CTAVRO3DataStructs* data, const ReportEnvironment& env);
