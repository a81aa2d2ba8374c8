#!/usr/bin/env python3
"""Writes the text files of the demo installation (demo/data/) in CP932 with CR LF line ends,
as the school's Windows PCs write them. Run it again after editing the contents below; the bytes it
writes are committed. The wave files are not made here: the build makes them (make_demo_wavs)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
PROGRAM = "ケタワザ"        # the program folder's name, so its data folder is data/ケタワザ/
SCHOOL_YEAR = 2026          # the cohort years below are chosen for this school year


def write(relpath, lines):
    path = os.path.join(DATA, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = "".join(line + "\r\n" for line in lines)
    with open(path, "wb") as f:
        f.write(text.encode("cp932"))


def cohort(grade):
    """Cohort year of a pupil in the given grade number (1 = first elementary year)."""
    return SCHOOL_YEAR - grade - 6


# Month the school year starts, school code and name, whether status-2 pupils are listed,
# and seven items this program reads and does not use.
write("共通データ.txt", ['4,"01234ケタワザ塾",0,"予備"', "0,0,0,0,0,0"])

# number, cohort year, extra1, extra2, name, status, note1, note2
pupils = [
    (1, 0, "山田 花子"), (2, -1, "佐藤 ゆうき"),                          # kindergarten
    (11, 1, "鈴木 一郎"), (12, 2, "高橋 さくら"), (13, 3, "田中 健太"),
    (14, 3, "伊藤 美咲"), (15, 4, "渡辺 翔"), (16, 4, "中村 あおい"),
    (17, 5, "小林 蓮"), (18, 5, "加藤 結衣"), (19, 5, "吉田 大和"),
    (20, 6, "山口 陽菜"), (21, 6, "松本 悠真"), (22, 6, "井上 凛"),
    (23, 6, "木村 颯太"),                                                  # elementary
    (31, 7, "林 美羽"), (32, 7, "清水 湊"), (33, 8, "山崎 葵"),
    (34, 8, "森 陸斗"), (35, 9, "池田 芽衣"), (36, 9, "橋本 樹"),          # junior high
    (41, 10, "阿部 楓"), (42, 11, "石川 蒼"), (43, 12, "前田 ひなた"),    # high school
    (51, 4, "髙橋 琴音"), (52, 5, "山﨑 奏太"),                            # CP932-only characters
]
lines = []
for number, grade, name in pupils:
    lines.append(f'{number},{cohort(grade)},0,0,"{name}",0,"",""')
lines.append(f'60,{cohort(5)},0,0,"岡田 ひかる",1,"退塾",""')        # status 1: never listed
lines.append(f'61,{cohort(6)},0,0,"長谷川 そら",2,"休塾中",""')      # status 2: listed on request
lines.append(f'9999,1980,0,0,"先生",0,"","教師用"')
write("新名簿.txt", lines)

# Criteria: a header line, then levels 1 and 2 (twelve values each).
write(os.path.join(PROGRAM, "タイム回数データ.txt"), [
    "目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,",
    "150,240,100,5,1,20,400,7,1,,,",
    "200,300,150,5,1.5,20,600,7,1,,,",
])


def page(title, body):
    return ['<!DOCTYPE html>',
            '<html lang="ja">',
            '<head>',
            '<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">',
            f'<title>{title}</title>',
            '</head>',
            '<body style="background-color:#ffffee; font-family:\'ＭＳ ゴシック\', sans-serif;">',
            *body,
            '</body>',
            '</html>']


# The welcome page carries the pupil's card: the keys of the drill, as docs/生徒用カード.md has them.
write(os.path.join(PROGRAM, "PageName.htm"), page("ケタワザ筆算", [
    '<h3 style="color:#006080;">ケタワザ筆算へようこそ</h3>',
    '<p>自分の名前をえらんで、「名前を選んでココをクリック」をおしてください。名前をダブルクリックしても始められます。</p>',
    '<p style="color:#804000;"><b>つかいかたカード</b></p>',
    '<table border="1" cellspacing="0" cellpadding="2" width="100%">',
    '<tr><td><b>スペース</b></td><td>答える（紙に筆算して、答えを数字と「.」で入れてから）</td></tr>',
    '<tr><td><b>「＋」を２回</b></td><td>まちがえたとき：正しい筆算をたしかめてから、つづけて２回おすと次の問題</td></tr>',
    '<tr><td><b>↑</b></td><td>入れた答えを全部消す</td></tr>',
    '<tr><td><b>BackSpace</b></td><td>１文字消す</td></tr>',
    '</table>',
    '<p>５問正解でおわりです。まちがえると６０秒ふえるので、ていねいに計算しよう。'
    '日本語入力はオフ（半角）にしてね。</p>',
    '<p>おわるとき：自分のページの「戻る(0)」で、この画面にもどります。</p>',
]))
write(os.path.join(PROGRAM, "PageSeisekisita.htm"), page("せいせき", [
    '<h3 style="color:#804000;">きょうも がんばろう！</h3>',
    '<p>目標タイムより速くできると、ポイントがたくさんもらえます。</p>',
    '<p>同じレベルばかりやりすぎないで、合格したら次のレベルにすすもう。</p>',
]))

# Every role, each a block closed by "*". A name may hold a space.
write(os.path.join("音フォルダ", "新音ファイル.txt"), [
    "正解音1,seikai1,*",
    '正解音2,ピンポン,"正解 チャイム",*',
    "間違い音1,bubu1,*",
    "間違い音2,ブブー,*",
    "最高音1,saikou_a,*",
    "最高音2,saikou_b,*",
    "自己最高音1,jiko1,*",
    "自己最高音2,やったね,じこベスト,*",
    "自己最高音3,jiko3,*",
    "不合格音1,ざんねん,*",
])
