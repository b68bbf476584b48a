/*
 * Composes partners, people, addresses and products from fixed word tables. All variation comes
 * from the BenchRandom the caller passes in, and each draw advances that shared engine, so adding,
 * removing or reordering draws or table entries changes the company a seed yields. Products differ
 * from the rest: the serial number fixes kind, variant and model number, and chance sets just the
 * prices. The methods keep no state between calls.
 */
#include "bench/generator/BenchWords.h"

#include <QStringList>

#include <iterator>

#include "bench/generator/BenchRandom.h"

namespace {

// A written form with its reading, kept together so that one pick yields a matching pair.
struct Word {
    const char* text;
    const char* kana;
};

const Word kSurnames[] = {
    {"佐藤", "サトウ"},     {"鈴木", "スズキ"},   {"高橋", "タカハシ"}, {"田中", "タナカ"},
    {"伊藤", "イトウ"},     {"渡辺", "ワタナベ"}, {"山本", "ヤマモト"}, {"中村", "ナカムラ"},
    {"小林", "コバヤシ"},   {"加藤", "カトウ"},   {"吉田", "ヨシダ"},   {"山田", "ヤマダ"},
    {"佐々木", "ササキ"},   {"山口", "ヤマグチ"}, {"松本", "マツモト"}, {"井上", "イノウエ"},
    {"木村", "キムラ"},     {"林", "ハヤシ"},     {"斎藤", "サイトウ"}, {"清水", "シミズ"},
    {"山崎", "ヤマザキ"},   {"森", "モリ"},       {"池田", "イケダ"},   {"橋本", "ハシモト"},
    {"阿部", "アベ"},       {"石川", "イシカワ"}, {"山下", "ヤマシタ"}, {"中島", "ナカジマ"},
    {"石井", "イシイ"},     {"小川", "オガワ"},   {"前田", "マエダ"},   {"岡田", "オカダ"},
    {"長谷川", "ハセガワ"}, {"藤田", "フジタ"},   {"後藤", "ゴトウ"},   {"近藤", "コンドウ"},
    {"村上", "ムラカミ"},   {"遠藤", "エンドウ"}, {"青木", "アオキ"},   {"坂本", "サカモト"},
};

const Word kGivenNames[] = {
    {"太郎", "タロウ"},   {"一郎", "イチロウ"}, {"健", "ケン"},     {"誠", "マコト"},   {"大輔", "ダイスケ"},
    {"翔太", "ショウタ"}, {"花子", "ハナコ"},   {"美咲", "ミサキ"}, {"陽子", "ヨウコ"}, {"恵子", "ケイコ"},
    {"直樹", "ナオキ"},   {"浩二", "コウジ"},   {"由美", "ユミ"},   {"裕子", "ユウコ"}, {"拓也", "タクヤ"},
    {"愛", "アイ"},       {"博", "ヒロシ"},     {"明美", "アケミ"}, {"修", "オサム"},   {"さくら", "サクラ"},
};

const Word kFirmWords[] = {
    {"東洋", "トウヨウ"}, {"日進", "ニッシン"},   {"大和", "ヤマト"},   {"富士", "フジ"},
    {"三栄", "サンエイ"}, {"丸正", "マルショウ"}, {"北辰", "ホクシン"}, {"中央", "チュウオウ"},
    {"昭和", "ショウワ"}, {"平和", "ヘイワ"},     {"新星", "シンセイ"}, {"朝日", "アサヒ"},
    {"協和", "キョウワ"}, {"共栄", "キョウエイ"}, {"太平", "タイヘイ"}, {"光", "ヒカリ"},
    {"明治", "メイジ"},   {"大成", "タイセイ"},   {"山陽", "サンヨウ"}, {"関東", "カントウ"},
    {"東邦", "トウホウ"}, {"日栄", "ニチエイ"},   {"双葉", "フタバ"},   {"若葉", "ワカバ"},
};

const Word kTrades[] = {
    {"商事", "ショウジ"}, {"産業", "サンギョウ"}, {"工業", "コウギョウ"},     {"電機", "デンキ"},
    {"建設", "ケンセツ"}, {"物産", "ブッサン"},   {"精機", "セイキ"},         {"化成", "カセイ"},
    {"運輸", "ウンユ"},   {"食品", "ショクヒン"}, {"製作所", "セイサクショ"}, {"興業", "コウギョウ"},
    {"設備", "セツビ"},   {"印刷", "インサツ"},   {"技研", "ギケン"},         {"工務店", "コウムテン"},
};

// Picks are uniform, so repeating an entry is how it gets more weight: 株式会社 comes up in three
// cases out of five.
const char* const kLegalForms[] = {"株式会社", "株式会社", "株式会社", "有限会社", "合同会社"};
// Two of the eight entries are blank, so about a quarter of the contacts have no title.
const char* const kTitles[] = {"", "", "部長", "課長", "係長", "主任", "代表取締役", "購買担当"};

// One row ties prefecture, city, postal prefix and area code together, so an address and its phone
// number agree.
struct Town {
    const char* pref;
    const char* city;
    const char* zip;
    const char* area;  // telephone area code
};

const Town kTowns[] = {
    {"東京都", "千代田区", "100", "03"},
    {"東京都", "新宿区", "160", "03"},
    {"東京都", "大田区", "143", "03"},
    {"東京都", "八王子市", "192", "042"},
    {"神奈川県", "横浜市港北区", "222", "045"},
    {"神奈川県", "川崎市中原区", "211", "044"},
    {"埼玉県", "さいたま市大宮区", "330", "048"},
    {"千葉県", "船橋市", "273", "047"},
    {"大阪府", "大阪市北区", "530", "06"},
    {"大阪府", "東大阪市", "577", "06"},
    {"大阪府", "堺市堺区", "590", "072"},
    {"京都府", "京都市下京区", "600", "075"},
    {"兵庫県", "神戸市中央区", "650", "078"},
    {"愛知県", "名古屋市中区", "460", "052"},
    {"愛知県", "豊田市", "471", "0565"},
    {"静岡県", "浜松市中区", "430", "053"},
    {"福岡県", "福岡市博多区", "812", "092"},
    {"北海道", "札幌市中央区", "060", "011"},
    {"宮城県", "仙台市青葉区", "980", "022"},
    {"広島県", "広島市中区", "730", "082"},
};

const char* const kStreets[] = {"本町", "栄町", "緑町", "中町", "旭町", "幸町",   "大手町", "東町",
                                "西町", "南町", "北町", "新町", "錦町", "若葉町", "桜木町", "港町"};
const char* const kBuildings[] = {"第一ビル", "中央ビル", "センタービル", "ハイツ", "駅前ビル", "産業会館"};

// A family of products sharing reading, unit, category and price range; the variants differ in
// name only. The model prefix is read as Latin-1, so it has to stay plain ASCII.
struct ProductKind {
    const char* name;
    const char* kana;
    const char* model;
    int category;  // index into kCategories
    int unit;      // U_CODE among the default units: 1 台, 2 個, 3 式, 4 本, 5 枚, 6 冊, 8 束, 10 m
    int lowPrice;
    int highPrice;
    const char* variants;  // separated by "|"
};

// The category field of kKinds counts positions in this table, so new entries belong at the end;
// inserting one earlier would shift the products into other categories.
const BenchWords::Category kCategories[] = {
    {"文具・事務用品", 10}, {"締結部品", 20}, {"電材", 30},     {"工具", 40},
    {"建材", 50},           {"配管資材", 60}, {"作業用品", 70}, {"飲料・食品", 80},
};

// The position of a row decides which serials get it, so adding or moving a row renames products
// across the whole range.
const ProductKind kKinds[] = {
    {"ボールペン", "ボールペン", "BP", 0, 4, 80, 300, "黒|赤|青|0.5mm 黒|0.7mm 黒|3色|替芯 黒"},
    {"コピー用紙 A4", "コピーヨウシ", "CP", 0, 6, 400, 900, "500枚|2500枚|再生紙 500枚|高白色 500枚"},
    {"蛍光ペン", "ケイコウペン", "KP", 0, 4, 80, 200, "黄|ピンク|緑|5色セット"},
    {"ファイルボックス", "ファイルボックス", "FB", 0, 2, 300, 1200, "A4 白|A4 グレー|B4 白|ワイド"},
    {"ステンレスボルト", "ステンレスボルト", "SB", 1, 4, 20, 200, "M6×20|M8×30|M10×40|M12×50|M16×60"},
    {"六角ナット", "ロッカクナット", "HN", 1, 2, 5, 50, "M6|M8|M10|M12|M16"},
    {"平ワッシャー", "ヒラワッシャー", "FW", 1, 2, 3, 30, "M6|M8|M10|M12"},
    {"LED電球", "エルイーディーデンキュウ", "LD", 2, 2, 500, 3000,
     "40W形 昼白色|60W形 昼白色|60W形 電球色|100W形 昼光色"},
    {"延長コード", "エンチョウコード", "EC", 2, 4, 600, 2500, "3個口 1m|3個口 3m|6個口 2m|防雨型 10m"},
    {"VVFケーブル", "ブイブイエフケーブル", "VV", 2, 10, 80, 400, "2.0-2C|2.0-3C|1.6-2C|1.6-3C"},
    {"電動ドリル", "デンドウドリル", "DR", 3, 1, 8000, 45000, "10mm|13mm|充電式 14.4V|充電式 18V"},
    {"インパクトドライバー", "インパクトドライバー", "ID", 3, 1, 12000, 60000, "14.4V|18V|18V 本体のみ"},
    {"スパナ", "スパナ", "SP", 3, 4, 500, 4000, "8×10|10×12|12×14|17×19"},
    {"石膏ボード", "セッコウボード", "GB", 4, 5, 400, 1500, "9.5mm 3×6|12.5mm 3×6|12.5mm 3×8"},
    {"合板", "ゴウハン", "PL", 4, 5, 1200, 6000, "12mm 3×6|9mm 3×6|構造用 12mm"},
    {"杉角材", "スギカクザイ", "WD", 4, 4, 500, 5000, "30×40×3m|45×45×3m|90×90×3m|105×105×4m"},
    {"塩ビ管", "エンビカン", "PV", 5, 4, 300, 5000, "VP13 4m|VP20 4m|VU50 4m|VU100 4m"},
    {"エルボ継手", "エルボツギテ", "EL", 5, 2, 100, 1500, "DV 50|DV 75|TS 13|TS 20"},
    {"作業手袋", "サギョウテブクロ", "GL", 6, 8, 150, 800, "M 10双|L 10双|LL 10双|滑り止め L"},
    {"安全靴", "アンゼングツ", "SS", 6, 2, 3000, 15000, "25.0cm|26.0cm|27.0cm|28.0cm"},
    {"養生テープ", "ヨウジョウテープ", "YT", 6, 2, 150, 400, "50mm×25m 緑|50mm×25m 青|100mm×25m"},
    {"ミネラルウォーター 2L", "ミネラルウォーター", "MW", 7, 2, 600, 1500, "6本入|9本入"},
    {"緑茶ティーバッグ", "リョクチャティーバッグ", "GT", 7, 2, 300, 1500, "50袋入|100袋入"},
    {"缶コーヒー", "カンコーヒー", "CC", 7, 2, 2400, 4200, "185g 30本入|微糖 30本入|ブラック 30本入"},
};

// The blanks set how often the text is missing: three of twelve here, four of ten in kMemos.
const char* const kSubjects[] = {
    "",           "",           "",         "定期納品分", "追加注文", "店舗改装工事",
    "事務所移転", "年度末発注", "現場資材", "修理部品",   "展示会用", "新規取引"};
const char* const kMemos[] = {
    "", "", "", "", "午前中納品", "現地渡し", "至急", "分納あり", "担当者不在時は受付へ", "値引き済み"};

QString u(const char* text) {
    // The tables hold UTF-8 bytes, so the source file has to stay in that encoding.
    return QString::fromUtf8(text);
}

}  // namespace

BenchWords::Name BenchWords::person(BenchRandom& rng) {
    // Surname and given name are drawn in separate statements, which fixes their order and so the
    // result for a seed.
    const Word& s = rng.pick(kSurnames);
    const Word& g = rng.pick(kGivenNames);
    // Name and reading are both joined by a full-width space, so their parts line up.
    return {u(s.text) + u'　' + u(g.text), u(s.kana) + u'　' + u(g.kana)};
}

BenchWords::Partner BenchWords::partner(BenchRandom& rng) {
    Partner p;
    // About one partner in eight takes this path and returns early, with contact and title left
    // blank.
    if (rng.chance(0.12)) {  // a private person
        const Name n = person(rng);
        p.name = n.name;
        p.kana = n.kana;
        p.company = false;
        return p;
    }
    const Word& w = rng.pick(kFirmWords);
    const Word& t = rng.pick(kTrades);
    QString core = u(w.text) + u(t.text);
    QString kana = u(w.kana) + u(t.kana);
    if (rng.chance(0.2)) {  // a family name in front: 田中東洋商事
        const Word& s = rng.pick(kSurnames);
        core = u(s.text) + core;
        kana = u(s.kana) + kana;
    }
    const QString form = u(rng.pick(kLegalForms));
    // The legal form stands in front in about 70% of the names and behind in the others, as in
    // 株式会社東洋商事 and 東洋商事株式会社.
    p.name = rng.chance(0.7) ? form + core : core + form;
    // A branch office is named after the first two characters of a random city: 大阪市北区 gives 大阪営業所.
    // This city is drawn independently of any address made for the partner.
    if (rng.chance(0.1))
        p.name += QStringLiteral(" ") + u(rng.pick(kTowns).city).left(2) + QStringLiteral("営業所");
    // The reading covers the core name only, without legal form or branch office.
    p.kana = kana;
    p.contact = person(rng).name;
    p.contactTitle = u(rng.pick(kTitles));
    return p;
}

BenchWords::Address BenchWords::address(BenchRandom& rng) {
    const Town& t = rng.pick(kTowns);
    Address a;
    a.zip1 = u(t.zip);
    // Zero-padded to four digits, so 7 becomes 0007 and the postal code keeps its full length.
    a.zip2 = QStringLiteral("%1").arg(rng.between(1, 9999), 4, 10, QLatin1Char('0'));
    a.add1 = u(t.pref) + u(t.city) + u(rng.pick(kStreets));
    a.add2 = QStringLiteral("%1丁目%2番%3号")
                 .arg(rng.between(1, 5))
                 .arg(rng.between(1, 30))
                 .arg(rng.between(1, 20));
    if (rng.chance(0.35)) a.add3 = u(rng.pick(kBuildings)) + QStringLiteral("%1F").arg(rng.between(1, 9));
    const QString area = u(t.area);
    // The middle group takes what the area code leaves: 03 leaves eight digits and a middle of
    // four, 0565 leaves six and a middle of two.
    const int local = 10 - area.size();  // ten digits in all
    const int middle = local - 4;
    auto number = [&] {
        // The field width in arg() is a minimum, so padding alone would let long numbers through;
        // right() cuts them down. For a middle of two, 7342 becomes 42 and 5 becomes 05.
        return area + u'-' +
               QStringLiteral("%1").arg(rng.between(1, 9999), middle, 10, QLatin1Char('0')).right(middle) +
               u'-' + QStringLiteral("%1").arg(rng.between(0, 9999), 4, 10, QLatin1Char('0'));
    };
    a.tel = number();
    // Drawn anew with the same area code, so the fax number shares the town but not the rest of
    // the phone number.
    if (rng.chance(0.7)) a.fax = number();
    return a;
}

BenchWords::Product BenchWords::product(BenchRandom& rng, int serial) {
    // Kinds take turns by serial, which must not be negative because the remainder is used as an
    // index.
    const ProductKind& k = kKinds[serial % int(std::size(kKinds))];
    Product p;
    const QStringList variants = u(k.variants).split(u'|');
    // The variant moves on after a full round of the 24 kinds. Serial 50 is kind 2, 蛍光ペン, in round
    // 2, so it gets the third variant, 緑; once a kind's variants run out they start over.
    p.name = u(k.name) + u' ' + variants[(serial / int(std::size(kKinds))) % variants.size()];
    p.kana = u(k.kana);
    // The serial itself is part of the number, which keeps it distinct when names repeat: serial
    // 50 gives KP-01050. Five digits is a minimum width, so larger serials grow longer instead of
    // being cut.
    p.kataban =
        QStringLiteral("%1-%2").arg(QString::fromLatin1(k.model)).arg(serial + 1000, 5, 10, QLatin1Char('0'));
    p.category = k.category;
    p.unit = k.unit;
    const int price = rng.between(k.lowPrice, k.highPrice);
    // Integer division drops the last digit from 1000 upwards, so 12345 becomes 12340 while 285
    // stays as it is.
    p.listPrice = price >= 1000 ? price / 10 * 10 : price;
    // Cost is 55 to 80 percent of the rounded list price, in whole units: 12340 at 67 percent is
    // 8267.8, stored as 8268. Even the lowest list price, 3, gives 2, so cost stays above zero and
    // below the list price.
    p.cost = double(qRound(p.listPrice * double(rng.between(55, 80)) / 100.0));
    return p;
}

const BenchWords::Category* BenchWords::categories(int& count) {
    // The caller gets a pointer to the static table, valid for the whole run and not to be freed;
    // count is the only way to know its length.
    count = int(std::size(kCategories));
    return kCategories;
}

QString BenchWords::subject(BenchRandom& rng) {
    // May be empty, which stands for a slip without a subject.
    return u(rng.pick(kSubjects));
}

QString BenchWords::memo(BenchRandom& rng) {
    return u(rng.pick(kMemos));
}
