#include "richtext/PdfJoiner.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <map>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

namespace {

// What makes two image streams the same picture: their dictionary (without the soft mask, which
// is compared by its own bytes) and their encoded bytes.
QByteArray ImageKey(QPDFObjectHandle image) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QPDFObjectHandle dictionary = image.getDict().shallowCopy();
    QPDFObjectHandle mask = dictionary.getKey("/SMask");
    dictionary.removeKey("/SMask");
    dictionary.removeKey("/Length");
    const std::string shape = dictionary.unparseResolved();
    hash.addData(QByteArrayView(shape.data(), static_cast<qsizetype>(shape.size())));
    const std::shared_ptr<Buffer> data = image.getRawStreamData();
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(data->getBuffer()),
                                static_cast<qsizetype>(data->getSize())));
    if (mask.isStream())
        hash.addData(ImageKey(mask));
    return hash.result();
}

// Points every page's image resources at the first image of the same key.
void ShareImages(QPDF& pdf) {
    std::map<QByteArray, QPDFObjectHandle> first;
    std::map<QPDFObjGen, QPDFObjectHandle> seen; // each image object's chosen copy
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle xobjects = page.getObjectHandle().getKey("/Resources").getKey("/XObject");
        if (!xobjects.isDictionary())
            continue;
        for (const std::string& name : xobjects.getKeys()) {
            QPDFObjectHandle item = xobjects.getKey(name);
            if (!item.isStream() || !item.getDict().getKey("/Subtype").isNameAndEquals("/Image"))
                continue;
            auto known = seen.find(item.getObjGen());
            if (known == seen.end()) {
                auto [at, inserted] = first.try_emplace(ImageKey(item), item);
                known = seen.emplace(item.getObjGen(), at->second).first;
            }
            if (known->second.getObjGen() != item.getObjGen())
                xobjects.replaceKey(name, known->second);
        }
    }
}

} // namespace

bool CPdfJoiner::Join(const QStringList& parts, const QString& target, QString* error) {
    try {
        QPDF joined;
        joined.emptyPDF();
        QPDFPageDocumentHelper pages(joined);
        // The parts stay open until the joined file is written: their streams are read then.
        std::vector<std::unique_ptr<QPDF>> sources;
        for (const QString& part : parts) {
            auto source = std::make_unique<QPDF>();
            source->processFile(QFile::encodeName(part).constData());
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages())
                pages.addPage(page, false);
            // The document's title and producer come from the first part.
            if (sources.empty() && source->getTrailer().getKey("/Info").isIndirect())
                joined.getTrailer().replaceKey(
                    "/Info", joined.copyForeignObject(source->getTrailer().getKey("/Info")));
            sources.push_back(std::move(source));
        }
        ShareImages(joined);
        // The writer keeps the name it is given until it writes.
        const QByteArray targetName = QFile::encodeName(target);
        QPDFWriter writer(joined, targetName.constData());
        writer.setCompressStreams(false);
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setObjectStreamMode(qpdf_o_disable);
        writer.write();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}
