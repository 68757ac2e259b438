#include "exam/core/word_document.h"

#include <zip.h>

#include <memory>
#include <pugixml.hpp>

#include "exam/core/pool_characters.h"

namespace velmora {

namespace {

// A published pool's main part is a few megabytes; a part claiming far more
// is no pool, and is not unpacked.
constexpr zip_uint64_t kLargestPart = 64u << 20;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

bool ReadPart(zip_t* archive, const std::string& name, std::string& content, std::string& error) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive, name.c_str(), 0, &stat) != 0) {
    error = "the archive has no " + name;
    return false;
  }
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kLargestPart) {
    error = name + " is too large for a question pool";
    return false;
  }
  zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
  if (!file) {
    error = name + " cannot be unpacked";
    return false;
  }
  content.clear();
  char buffer[64 * 1024];
  zip_int64_t got = 0;
  while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
    content.append(buffer, static_cast<std::size_t>(got));
    if (content.size() > kLargestPart) break;
  }
  zip_fclose(file);
  if (got < 0 || content.size() > kLargestPart) {
    error = name + " cannot be unpacked";
    return false;
  }
  return true;
}

std::string_view LocalName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node ChildNamed(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_node child : node.children())
    if (LocalName(child) == local) return child;
  return {};
}

// The main part's name from the package's content types; Word's own name
// when they do not say.
std::string MainPartName(zip_t* archive) {
  std::string types, ignored;
  pugi::xml_document doc;
  if (ReadPart(archive, "[Content_Types].xml", types, ignored) &&
      doc.load_buffer(types.data(), types.size())) {
    for (pugi::xml_node entry : doc.document_element().children()) {
      const std::string_view type = entry.attribute("ContentType").value();
      const std::string_view part = entry.attribute("PartName").value();
      if (LocalName(entry) == "Override" && type.find("wordprocessingml") != type.npos &&
          type.ends_with(".main+xml") && part.size() > 1)
        return std::string(part.starts_with('/') ? part.substr(1) : part);
    }
  }
  return "word/document.xml";
}

// A run is struck through when its properties say so, unless they switch
// it off ("0", "false", "off").
bool IsStruck(const pugi::xml_node& run) {
  const pugi::xml_node properties = ChildNamed(run, "rPr");
  for (std::string_view mark : {"strike", "dstrike"}) {
    const pugi::xml_node strike = ChildNamed(properties, mark);
    if (!strike) continue;
    const std::string_view value = strike.attribute("w:val").value();
    if (value != "0" && value != "false" && value != "off") return true;
  }
  return false;
}

struct Collector {
  std::vector<DocumentLine>& lines;
  DocumentLine current;
  bool started = false;  // current holds a line begun
  void Add(std::u32string_view text, bool struck) {
    (struck ? current.struck : current.text) += text;
    started = true;
  }
  void EndLine() {
    lines.push_back(std::move(current));
    current = {};
    started = false;
  }
};

// What a node adds on the way in; true when its children are to be read.
bool Enter(const pugi::xml_node& node, bool struck, Collector& out) {
  const std::string_view name = LocalName(node);
  if (name == "p") {
    // A paragraph inside another (in a text box) starts a line of its own.
    if (out.started) out.EndLine();
    return true;
  }
  if (name == "t") {
    out.Add(DecodeUtf8(node.text().get()), struck);
  } else if (name == "tab" || name == "ptab") {
    out.Add(U" ", struck);
  } else if (name == "br" || name == "cr") {
    out.EndLine();
  } else if (name == "noBreakHyphen") {
    out.Add(U"-", struck);
  } else if (name == "sym") {
    out.Add(U"?", struck);
  } else {
    // Properties, deleted and moved-away text, field codes, and the copy of
    // a drawing kept for older programs hold nothing a reader sees.
    static constexpr std::string_view kUnseen[] = {
        "rPr",      "pPr",        "sectPr",  "tblPr",     "trPr",         "tcPr",
        "del",      "moveFrom",   "delText", "instrText", "delInstrText", "fldData",
        "Fallback", "softHyphen", "object",  "sdtPr",     "sdtEndPr"};
    for (std::string_view unseen : kUnseen)
      if (name == unseen) return false;
    return true;
  }
  return false;
}

void CollectText(const pugi::xml_node& body, Collector& out) {
  // Depth first without recursion: a document nested deeply must not use up
  // the stack.
  std::vector<bool> struck{false};
  pugi::xml_node node = body.first_child();
  while (node) {
    if (node.type() == pugi::node_element && Enter(node, struck.back(), out) &&
        node.first_child()) {
      struck.push_back(struck.back() || (LocalName(node) == "r" && IsStruck(node)));
      node = node.first_child();
      continue;
    }
    for (;;) {
      if (LocalName(node) == "p") out.EndLine();
      if (node.next_sibling()) {
        node = node.next_sibling();
        break;
      }
      node = node.parent();
      struck.pop_back();
      if (node == body) {
        node = {};
        break;
      }
    }
  }
  if (out.started) out.EndLine();
}

}  // namespace

bool LooksLikeZipArchive(std::string_view firstBytes) {
  return firstBytes.starts_with(std::string_view("PK\x03\x04", 4));
}

bool ReadWordDocument(const std::string& path, std::vector<DocumentLine>& lines,
                      std::string& error) {
  int openError = 0;
  Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &openError));
  if (!archive) {
    error = "not a Word document: the zip archive cannot be opened";
    return false;
  }
  std::string xml;
  if (!ReadPart(archive.get(), MainPartName(archive.get()), xml, error)) {
    error = "not a Word document: " + error;
    return false;
  }
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer_inplace(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
  if (!parsed) {
    error = std::string("the document's text is damaged: ") + parsed.description();
    return false;
  }
  const pugi::xml_node body = ChildNamed(doc.document_element(), "body");
  if (!body) {
    error = "not a Word document: its main part has no body";
    return false;
  }
  lines.clear();
  Collector out{lines, {}, false};
  CollectText(body, out);
  return true;
}

}  // namespace velmora
